// The market's task list with 10,000 tasks: reading the answer into task models and laying
// out the first screen, beside reading the same JSON with QJsonDocument alone; then
// scrolling the list from top to bottom, one rendered frame per step, with the median and
// 99th percentile time per frame (goal: 99th percentile under 8 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "market/HomeOrderCell.h"
#include "market/HomeOrderModel.h"
#include "market/WorkCityModel.h"
#include "platform/Home.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/Envelope.h"

namespace {
constexpr int kTasks = 10000;
// A quick fling: each frame brings about two new rows.
constexpr int kScrollStep = 300;

using Clock = std::chrono::steady_clock;

QByteArray answerBytes() {
    const char* const codes[] = {"131", "289", "257", "340"};
    QJsonArray list;
    for (int i = 0; i < kTasks; ++i)
        list.append(QJsonObject{{"pid", i},
                                {"cpid", 5000 + i},
                                {"pcompid", 300 + i % 5},
                                {"pname", QString("社区地推任务 %1号").arg(i)},
                                {"totlecount", 100 + i % 400},
                                {"count", i % 100},
                                {"inside", i % 2},
                                {"limit", 3},
                                {"havegrid", 1},
                                {"isStop", 0},
                                {"cities", QString("%1,%2").arg(codes[i % 4], codes[(i + 1) % 4])},
                                {"arealist", i % 7 == 0 ? "0" : codes[i % 4]},
                                {"commdesc", QString::number(2 + i % 40) + ".00"},
                                {"unit", "单"},
                                {"starttime", "2017-03-01"},
                                {"endtime", "2017-12-31"},
                                {"skuname", i % 2 ? "地推" : "问卷调查"},
                                {"compname", "星火团队"},
                                {"headportrait", ""}});
    return QJsonDocument(QJsonObject{{"retCode", 0}, {"retMsg", ""}, {"retObj", list}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray& answer() {
    static const QByteArray bytes = answerBytes();
    return bytes;
}

QList<WorkCityModel> cities() {
    QList<WorkCityModel> list;
    const char* const data[][2] = {
        {"131", "北京市"}, {"289", "上海市"}, {"257", "广州市"}, {"340", "深圳市"}};
    for (const auto& [code, name] : data) {
        WorkCityModel city;
        city.bdcode = code;
        city.name = name;
        list.append(city);
    }
    return list;
}

// The list as the market screens feed it: one task cell per model, 155 points high.
class TaskList : public TableViewDataSource, public TableViewDelegate {
public:
    TaskList() : table(TableView::StylePlain) {
        table.registerClass<HomeOrderCell>("HomeOrderCell");
        table.setDataSource(this);
        table.setDelegate(this);
        table.setSeparatorStyle(TableView::SeparatorStyleNone);
        table.resize(Screen::width(), Screen::height() - 64 - 49);
        table.show();
    }
    void load(const QByteArray& bytes) {
        const QJsonObject document = QJsonDocument::fromJson(bytes).object();
        orders.clear();
        for (const QJsonValue& item : Envelope::payload(document).toArray())
            if (item.isObject())
                orders.append(HomeOrderModel::homeOrderModelWithDictionary(item.toObject()));
        table.reloadData();
        table.setContentOffset(QPointF(0, 0));
    }
    void renderFrame() {
        if (frame.size() != table.size())
            frame = QImage(table.size(), QImage::Format_ARGB32_Premultiplied);
        table.render(&frame);
    }
    int numberOfRowsInSection(TableView*, int) override { return int(orders.size()); }
    TableCell* cellForRowAtIndexPath(TableView* view, const IndexPath& path) override {
        auto* cell =
            static_cast<HomeOrderCell*>(view->dequeueReusableCellWithIdentifier("HomeOrderCell"));
        cell->setCityArray(cityList);
        cell->setOrderModel(orders.at(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView*, const IndexPath&) override {
        return HomeOrderCell::kRowHeight;
    }

    TableView table;
    QList<HomeOrderModel> orders;
    QList<WorkCityModel> cityList = cities();
    QImage frame;
};

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_ParseJsonOnly(benchmark::State& state) {
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(answer());
        benchmark::DoNotOptimize(document);
    }
}

void BM_ParseModelsAndFirstScreen(benchmark::State& state) {
    TaskList list;
    for (auto _ : state) {
        list.load(answer());
        list.renderFrame();
    }
    state.counters["tasks"] = double(list.orders.size());
}

void BM_ScrollTopToBottom(benchmark::State& state) {
    TaskList list;
    list.load(answer());
    list.renderFrame();
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        const qreal bottom = list.table.maximumContentOffset().y();
        for (qreal y = 0; y <= bottom; y += kScrollStep) {
            const auto start = Clock::now();
            list.table.setContentOffset(QPointF(0, y));
            list.renderFrame();
            frames.push_back(millisSince(start));
        }
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    std::printf(
        "scrolling %d tasks: %zu frames, median %.2f ms, 99th percentile %.2f ms (goal < 8 ms)\n",
        kTasks, frames.size(), median, p99);
}

BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseModelsAndFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    Home::setPath(home.path());
    UserDefaults::standardUserDefaults().setObject("0", "CityID");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
