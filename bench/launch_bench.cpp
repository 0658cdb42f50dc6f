// Launch to the first painted frame of the guide, beside a bare Qt window shown in the
// same run: what the app's start-up costs above the toolkit's own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "backend/BackendServer.h"
#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/Singletons.h"
#include "platform/Window.h"
#include "shell/GuiderViewController.h"

namespace {
// Notes the first paint of the widget it watches.
class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void waitForPaint(const PaintWatcher& watcher) {
    QElapsedTimer timer;
    timer.start();
    while (!watcher.painted && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::map<std::string, double>& meanMicros() {
    static std::map<std::string, double> value;
    return value;
}

double micros(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_BareWindow(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QWidget window;
        window.resize(375, 667);
        PaintWatcher watcher;
        window.installEventFilter(&watcher);
        window.show();
        waitForPaint(watcher);
        total += micros(start);
    }
    if (state.iterations() > 0) meanMicros()["bare"] = total / state.iterations();
}

void BM_LaunchToGuide(benchmark::State& state) {
    backend::Server server;
    server.listenLocal(0);
    server.route("/API/Frame/checkUpgrade", [](const backend::Request&) {
        return backend::Response::envelope(0, "", QJsonObject{{"status", 0}});
    });
    qputenv("VANTIRO_API_BASE_URL", (server.baseUrl() + "API/").toUtf8());
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every launch is a first launch: a fresh home and fresh process-wide state.
        auto home = std::make_unique<QTemporaryDir>();
        Home::setPath(home->path());
        Singletons::resetAll();
        Reachability::shared().setReachableForTesting(true);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        auto delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
        auto* navigation =
            qobject_cast<NavigationController*>(delegate->window()->rootViewController());
        // The guide's first picture, the first thing the user sees of it.
        PaintWatcher watcher;
        QWidget* picture =
            navigation
                ? navigation->topViewController()->view()->findChild<QWidget*>("guidePicture1")
                : nullptr;
        if (picture) picture->installEventFilter(&watcher);
        waitForPaint(watcher);
        total += micros(start);

        state.PauseTiming();
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (state.iterations() > 0) meanMicros()["launch"] = total / state.iterations();
}

BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchToGuide)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& means = meanMicros();
    if (means.count("bare") && means.count("launch") && means.at("bare") > 0)
        std::printf("launch to guide %.2f ms, bare window %.2f ms, ratio %.2f\n",
                    means.at("launch") / 1000, means.at("bare") / 1000,
                    means.at("launch") / means.at("bare"));
    return 0;
}
