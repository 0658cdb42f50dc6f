// The request tool's round trip beside a bare QNetworkAccessManager POST to the same local
// server: what the tool adds to one API call.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "backend/BackendServer.h"
#include "platform/Home.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

namespace {
// Both benchmarks send these same two parameters. The bare one encodes them once, compactly, as
// its body.
const QJsonObject kParameters{{"type", 1}, {"versionCode", 30}};

// A fresh server per benchmark, so that neither inherits the other's connections.
std::unique_ptr<backend::Server> makeServer() {
    auto server = std::make_unique<backend::Server>();
    server->listenLocal(0);
    // The single route answers every call with the same small envelope carrying status 0, so both
    // clients receive and parse identical bytes.
    server->route("/API/Frame/checkUpgrade", [](const backend::Request&) {
        return backend::Response::envelope(0, "", QJsonObject{{"status", 0}});
    });
    return server;
}

// A function-local static, built on first use, holds each benchmark's mean per call in
// microseconds under "bare" or "tool" for main to compare once all runs are done.
std::map<std::string, double>& meanMicros() {
    static std::map<std::string, double> value;
    return value;
}

void record(benchmark::State& state, const char* name, double totalMicros) {
    // A run with zero iterations records nothing, so main finds the key missing and prints no
    // ratio. For example, 500 iterations totalling 100000 us record 200 us.
    if (state.iterations() > 0) meanMicros()[name] = totalMicros / state.iterations();
}

// The manager, request and body are made once outside the loop, so each iteration times only the
// post, the wait and the parse.
void BM_BareQtPost(benchmark::State& state) {
    const auto server = makeServer();
    QNetworkAccessManager manager;
    // The tool benchmark reaches the same URL from host baseUrl()+"API/" plus path
    // "Frame/checkUpgrade".
    QNetworkRequest request(QUrl(server->baseUrl() + "API/Frame/checkUpgrade"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QByteArray body = QJsonDocument(kParameters).toJson(QJsonDocument::Compact);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A fresh loop per call; exec() returns once the reply's finished signal calls quit().
        QEventLoop loop;
        QNetworkReply* reply = manager.post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
        benchmark::DoNotOptimize(answer);
        reply->deleteLater();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    record(state, "bare", total);
}

// The tool is the shared instance, so its state carries across iterations. Only the server is made
// per benchmark.
void BM_RequestTool(benchmark::State& state) {
    VTNetworkingTool* tool = VTNetworkingTool::sharedInstance();
    const auto server = makeServer();
    const QString host = server->baseUrl() + "API/";
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QEventLoop loop;
        tool->requestWithHost(
            host, "Frame/checkUpgrade", kParameters, false, VTNetworkingTool::POST,
            [&loop](const QJsonObject& answer) {
                benchmark::DoNotOptimize(answer);
                loop.quit();
            },
            [&loop] { loop.quit(); });
        loop.exec();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    record(state, "tool", total);
}

BENCHMARK(BM_BareQtPost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RequestTool)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be set before QApplication is built so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Home points into a temporary directory that QTemporaryDir removes when main returns.
    QTemporaryDir home;
    Home::setPath(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& means = meanMicros();
    // The ratio is printed only when both ran and the bare mean is positive. For example, tool 300
    // us and bare 200 us give a ratio of 1.50.
    if (means.count("bare") && means.count("tool") && means.at("bare") > 0)
        std::printf("request tool %.1f us, bare Qt POST %.1f us, ratio %.2f\n", means.at("tool"),
                    means.at("bare"), means.at("tool") / means.at("bare"));
    return 0;
}
