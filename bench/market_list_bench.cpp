// The market's task list with 10,000 and with 100,000 tasks, their team avatars coming from
// the local image cache (a first pass through a local server fills it):
// - reading the answer into the market home's list of tasks (a task's model is made when
//   its row is first shown) and showing the first screen, as a ratio to reading the same
//   JSON with QJsonDocument alone (goal: within 2x);
// - scrolling the list from the top, a quick fling of two new rows a frame, frames drawn at
//   60 Hz as a screen draws them: at each frame the event loop takes what came since the
//   last one (the avatars the image loader's workers decoded in the meantime land in their
//   rows) and the window draws what changed, once, into its backing store as on a screen
//   (the bench counts those paints: one a frame). The median and 99th percentile time per
//   frame (goal: 99th percentile within 4 ms, half a frame at 120 Hz), and the 99th
//   percentile as a ratio to the same frames of an empty list (the floor of rendering the
//   window). Each frame is timed on the wall and as the GUI thread's own time, less what it
//   waited for a processor: on a loaded machine the goal holds for the latter. Also the
//   share of rows that left the screen before their avatar landed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "ProcessorWait.h"
#include "backend/BackendServer.h"
#include "kits/ImageLoader.h"
#include "market/HomeOrderCell.h"
#include "market/HomeOrderModel.h"
#include "market/WorkCityModel.h"
#include "platform/Home.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/AppImages.h"
#include "services/Envelope.h"

namespace {
// A quick fling: each frame brings about two new rows.
constexpr int kScrollStep = 300;
// Frames of the scroll, drawn at 60 Hz: 20 seconds, some 2,400 rows.
constexpr int kScrollFrames = 1200;
constexpr std::chrono::microseconds kFrameInterval{16667};
// Teams with an avatar of their own; each task shows the one of its team. So many that the
// memory cache cannot hold them all: scrolling reads most avatars from the disk cache.
constexpr int kTeams = 3000;

using Clock = std::chrono::steady_clock;

backend::Server& avatarServer() {
    static backend::Server* server = [] {
        auto* made = new backend::Server();
        made->setKeepsLog(false);
        made->listenLocal(0);
        made->route("/avatars/*", [](const backend::Request& request) {
            QImage image(120, 120, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(int(qHash(request.path) % 360), 160, 220));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return backend::Response::bytes(png, "image/png");
        });
        return made;
    }();
    return *server;
}

QString avatarOf(int team) {
    return avatarServer().baseUrl() + QString("avatars/%1.png").arg(team);
}

// Loads every avatar once, so that the disk cache holds them, then empties the memory cache:
// the list reads them from the disk cache as after a restart.
void fillImageCache() {
    int pending = kTeams;
    QObject owner;
    QList<QObject*> owners;
    for (int team = 0; team < kTeams; ++team) {
        owners.append(new QObject(&owner));
        ImageLoader::shared().load(owners.last(), QUrl(avatarOf(team)),
                                   [&pending](const QImage&) { --pending; });
    }
    QElapsedTimer waited;
    waited.start();
    while (pending > 0 && waited.elapsed() < 30000) QCoreApplication::processEvents();
    ImageLoader::shared().clearMemory();
}

QByteArray answerBytes(int tasks) {
    const char* const codes[] = {"131", "289", "257", "340"};
    QJsonArray list;
    for (int i = 0; i < tasks; ++i)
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
                                {"headportrait", avatarOf(i % kTeams)}});
    return QJsonDocument(QJsonObject{{"retCode", 0}, {"retMsg", ""}, {"retObj", list}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray& answer(int tasks) {
    static std::map<int, QByteArray> bytes;
    auto it = bytes.find(tasks);
    if (it == bytes.end()) it = bytes.emplace(tasks, answerBytes(tasks)).first;
    return it->second;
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
        // As the market home reads its answer.
        orders.clear();
        orders.appendRows(Envelope::payload(document).toArray());
        table.reloadData();
        table.setContentOffset(QPointF(0, 0));
    }
    // One frame: the event loop turns (posted events, finished loads) and the window draws
    // what changed; an update asked for while the loop turned is drawn in the same frame.
    void renderFrame() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(&table, QEvent::UpdateRequest);
    }
    int numberOfRowsInSection(TableView*, int) override { return int(orders.size()); }
    TableCell* cellForRowAtIndexPath(TableView* view, const IndexPath& path) override {
        auto* cell =
            static_cast<HomeOrderCell*>(view->dequeueReusableCellWithIdentifier("HomeOrderCell"));
        // A cell taken again showed a row that has left the screen: had its avatar come?
        if (!cell->orderModel().headportrait.isEmpty()) {
            ++rowsGone;
            if (cell->teamIcon()->pixmap().cacheKey() == placeholderKey) ++rowsGoneBare;
        }
        cell->setCityArray(cityList);
        cell->setOrderModel(orders.at(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView*, const IndexPath&) override {
        return HomeOrderCell::kRowHeight;
    }

    TableView table;
    HomeOrderList orders;
    QList<WorkCityModel> cityList = cities();
    // Rows that left the screen, and those of them still without their avatar.
    int rowsGone = 0;
    int rowsGoneBare = 0;
    const qint64 placeholderKey = AppImages::imageNamed("team_DefaultAvatar").cacheKey();
};

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Models and first screen beside the JSON parse alone, in turns, medians of both.
void BM_ModelsAndFirstScreenAgainstParse(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const QByteArray& bytes = answer(tasks);
    TaskList list;
    std::vector<double> parse;
    std::vector<double> models;
    for (auto _ : state) {
        auto start = Clock::now();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
        parse.push_back(millisSince(start));
        start = Clock::now();
        list.load(bytes);
        list.renderFrame();
        models.push_back(millisSince(start));
    }
    const double ratio = medianOf(models) / medianOf(parse);
    state.counters["parse_ms"] = medianOf(parse);
    state.counters["models_ms"] = medianOf(models);
    state.counters["ratio"] = ratio;
    std::printf(
        "%d tasks: models and first screen %.1f ms, JSON parse %.1f ms: %.2fx (goal "
        "within 2x)\n",
        tasks, medianOf(models), medianOf(parse), ratio);
}

// Times per frame, on the wall and the GUI thread's own.
struct Frames {
    std::vector<double> wall;
    std::vector<double> own;
    size_t count() const { return wall.size(); }
};

double percentileOf(std::vector<double> values, size_t percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// Runs one frame and adds its times.
template <class Frame>
void timeFrame(Frames& frames, Frame frame) {
    const auto start = Clock::now();
    const double queued = queuedMillis();
    frame();
    frames.wall.push_back(millisSince(start));
    frames.own.push_back(frames.wall.back() - (queuedMillis() - queued));
}

// Runs `frame` `count` times at 60 Hz: between two frames the GUI thread waits for the next
// one without turning its event loop, so what came meanwhile is taken in the frame.
template <class Frame>
Frames paced(int count, Frame frame) {
    Frames frames;
    auto due = Clock::now();
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_until(due);
        timeFrame(frames, [&frame, i] { frame(i); });
        due += kFrameInterval;
        // A frame that overran its time is followed at once, not by a burst to catch up.
        due = std::max(due, Clock::now());
    }
    return frames;
}

Frames scroll(TaskList& list) {
    const qreal bottom = list.table.maximumContentOffset().y();
    return paced(kScrollFrames, [&list, bottom](int i) {
        list.table.setContentOffset(QPointF(0, std::min(bottom, qreal(i) * kScrollStep)));
        list.renderFrame();
    });
}

void BM_ScrollTopToBottom(benchmark::State& state) {
    const int tasks = int(state.range(0));
    // The floor: the same window with an empty list, drawn as many times.
    TaskList empty;
    empty.load(answer(0));
    TaskList list;
    list.load(answer(tasks));
    list.renderFrame();
    Frames frames;
    Frames floor;
    PaintCount listPaints(list.table.viewport());
    for (auto _ : state) {
        list.rowsGone = 0;
        list.rowsGoneBare = 0;
        listPaints.paints = 0;
        frames = scroll(list);
        floor = paced(kScrollFrames, [&empty](int) { empty.renderFrame(); });
    }
    const double p99 = percentileOf(frames.wall, 99);
    const double ownP99 = percentileOf(frames.own, 99);
    const double floorP99 = percentileOf(floor.wall, 99);
    const double floorOwnP99 = percentileOf(floor.own, 99);
    state.counters["frames"] = double(frames.count());
    state.counters["median_ms"] = percentileOf(frames.wall, 50);
    state.counters["p99_ms"] = p99;
    state.counters["own_p99_ms"] = ownP99;
    state.counters["own_p99_ratio"] = ownP99 / floorOwnP99;
    const double bare = 100.0 * list.rowsGoneBare / std::max(1, list.rowsGone);
    state.counters["rows_gone_bare_percent"] = bare;
    const double paintsPerFrame = double(listPaints.paints) / double(frames.count());
    state.counters["paints_per_frame"] = paintsPerFrame;
    std::printf(
        "scrolling %d tasks at 60 Hz: %zu frames, median %.2f ms, 99th percentile %.2f ms, less "
        "waiting for a processor %.2f ms (goal within 4 ms); empty list %.2f and %.2f ms: %.1fx "
        "and %.1fx; %.1f%% of %d rows left the screen before their avatar; %.2f paints of the "
        "list a frame\n",
        tasks, frames.count(), percentileOf(frames.wall, 50), p99, ownP99, floorP99, floorOwnP99,
        p99 / floorP99, ownP99 / floorOwnP99, bare, list.rowsGone, paintsPerFrame);
}

BENCHMARK(BM_ModelsAndFirstScreenAgainstParse)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ScrollTopToBottom)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    Home::setPath(home.path());
    UserDefaults::standardUserDefaults().setObject("0", "CityID");
    fillImageCache();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
