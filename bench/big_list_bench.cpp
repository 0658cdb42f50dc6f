// A city list of 100,000 entries arriving through the request tool and the city list tool,
// beside one of 10 entries: the longest time the GUI thread goes without turning its event
// loop while the list is fetched, read, turned into models and archived. A ratio near 1
// means the big list does not block the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "backend/BackendServer.h"
#include "market/CityRequestTool.h"
#include "market/WorkCityModel.h"
#include "platform/Home.h"
#include "platform/Singletons.h"

namespace {
using Clock = std::chrono::steady_clock;

std::map<std::string, double>& longestMillis() {
    static std::map<std::string, double> value;
    return value;
}

QByteArray cityList(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", i},
                                {"name", QString("城市%1").arg(i)},
                                {"bdcode", QString::number(100 + i)},
                                {"code", i},
                                {"level", 2}});
    return QJsonDocument(QJsonObject{{"retCode", 0}, {"retMsg", ""}, {"retObj", list}})
        .toJson(QJsonDocument::Compact);
}

// Fetches the list `count` long through the city list tool; returns the longest gap between
// two turns of the event loop meanwhile, in milliseconds.
double longestStall(int count) {
    QTemporaryDir home;
    Home::setPath(home.path());
    Singletons::resetAll();
    backend::Server server;
    server.listenLocal(0);
    const QByteArray answer = cityList(count);
    server.route("/API/Frame/GetCityOrder", [answer](const backend::Request&) {
        return backend::Response::bytes(answer, "application/json");
    });
    qputenv("VANTIRO_API_BASE_URL", (server.baseUrl() + "API/").toUtf8());

    QObject owner;
    bool delivered = false;
    CityRequestTool::sharedInstance()->setCityRequestCallBack(
        &owner, [&delivered](const QList<WorkCityModel>&) { delivered = true; });
    // A timer that asks to run at every turn of the loop marks each turn.
    auto last = Clock::now();
    double longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    tick.start();
    CityRequestTool::sharedInstance()->getCityList();
    const auto start = Clock::now();
    while (!delivered && Clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    const auto now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    Singletons::resetAll();
    return longest;
}

void BM_SmallCityList(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) worst = std::max(worst, longestStall(10));
    longestMillis()["small"] = worst;
    state.counters["longest_stall_ms"] = worst;
}

void BM_BigCityList(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) worst = std::max(worst, longestStall(100000));
    longestMillis()["big"] = worst;
    state.counters["longest_stall_ms"] = worst;
}

BENCHMARK(BM_SmallCityList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigCityList)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& m = longestMillis();
    if (m.count("small") && m.count("big") && m.at("small") > 0)
        std::printf(
            "longest stall of the GUI thread: 100,000 cities %.1f ms, 10 cities %.1f ms, "
            "ratio %.1f\n",
            m.at("big"), m.at("small"), m.at("big") / m.at("small"));
    return 0;
}
