// Cold start: the real program started in a fresh home until its first frame is on the
// screen, beside a bare Qt Widgets window built with the same flags, run by run in turns so
// both see the same machine. The floor the program is held to is the bare window showing the
// texts of the program's first screen in its Chinese font ("/font"); the plain bare window
// ("/bare") is reported beside it. Both are whole processes; each reports its first frame and
// its peak resident memory at that moment (FirstFrameProbe). The bare window is also started
// with one of the app's costs added at a time, which tells where the difference goes.
//   launch_bench [rounds]     (default 15)
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/FirstFrameProbe.h"

namespace {
struct Start {
    double ms = 0;
    double peakMiB = 0;
};

struct Variant {
    std::string name;
    QString program;
    QStringList arguments;
};

// Starts `variant` in a fresh home and waits for its first-frame line.
bool startOnce(const Variant& variant, const QString& apiBase, Start& start) {
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANTIRO_HOME", home.path());
    environment.insert("VANTIRO_API_BASE_URL", apiBase);
    environment.insert(FirstFrameProbe::kVariable, "1");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const auto begun = std::chrono::steady_clock::now();
    process.start(variant.program, variant.arguments);
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(30000))
        output += process.readAllStandardOutput();
    const auto seen = std::chrono::steady_clock::now();
    process.waitForFinished(30000);
    const QList<QByteArray> words = output.trimmed().split(' ');
    if (words.size() != 2 || words[0] != "first-frame") {
        std::fprintf(stderr, "%s gave no first frame: %s\n", variant.name.c_str(),
                     process.readAllStandardError().constData());
        return false;
    }
    start.ms = std::chrono::duration<double, std::milli>(seen - begun).count();
    start.peakMiB = words[1].toDouble() / 1024;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    // Requests the start sends go to a closed local port and fail at once: the first frame
    // never waits for an answer.
    const QString apiBase = "http://127.0.0.1:9/API/";

    const std::vector<Variant> variants{
        {"bare window", VANTIRO_BARE_WINDOW, {}},
        {"app", VANTIRO_PROGRAM, {}},
        {"bare + Chinese font", VANTIRO_BARE_WINDOW, {"--font"}},
        {"  the app's font configuration", VANTIRO_BARE_WINDOW, {"--font", "--font-configuration"}},
        {"bare + web engine libraries", VANTIRO_BARE_WINDOW, {"--web-engine"}},
        {"bare + 3 preference writes", VANTIRO_BARE_WINDOW, {"--settings"}},
        {"bare + the app's libraries", VANTIRO_BARE_WINDOW, {"--libraries"}},
        {"bare + guide picture", VANTIRO_BARE_WINDOW, {"--picture=" VANTIRO_GUIDE_PICTURE}},
    };
    std::map<std::string, std::vector<double>> ms, mib;
    for (int round = 0; round < rounds; ++round)
        for (const Variant& variant : variants) {
            Start start;
            if (!startOnce(variant, apiBase, start)) return 1;
            ms[variant.name].push_back(start.ms);
            mib[variant.name].push_back(start.peakMiB);
        }

    // Each ratio is the median of the rounds' own ratios, so a machine that is busier in one
    // round than in another moves both sides of it alike. The goal is set against the bare
    // window with the app's font and first texts; the plain bare window is reported beside it.
    const auto pairedRatio = [&](const std::vector<double>& values,
                                 const std::vector<double>& floor) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < values.size() && i < floor.size(); ++i)
            ratios.push_back(values[i] / floor[i]);
        return median(ratios);
    };
    std::printf("cold start to the first frame, median of %d paired rounds\n", rounds);
    std::printf("%-30s %8s %8s %8s %9s %8s %8s\n", "", "ms", "/bare", "/font", "peak MiB", "/bare",
                "/font");
    for (const Variant& variant : variants) {
        const auto& m = ms[variant.name];
        const auto& r = mib[variant.name];
        std::printf("%-30s %8.1f %8.2f %8.2f %9.1f %8.2f %8.2f\n", variant.name.c_str(), median(m),
                    pairedRatio(m, ms["bare window"]), pairedRatio(m, ms["bare + Chinese font"]),
                    median(r), pairedRatio(r, mib["bare window"]),
                    pairedRatio(r, mib["bare + Chinese font"]));
    }
    return 0;
}
