// Cold start: the real program started in a fresh home until its first frame is on the
// screen, beside a bare Qt Widgets window built with the same flags, run by run in turns so
// both see the same machine. The floor the program is held to is the bare window showing the
// texts of the program's first screen in its Chinese font ("/font"); the plain bare window
// ("/bare") is reported beside it. Both are whole processes; each reports its first frame and
// its peak resident memory at that moment (FirstFrameProbe). The bare window is also started
// with one of the app's costs added at a time, which tells where the difference goes.
// The start of a user who signed in on an earlier run is timed beside them, to the frame that
// draws the first row of the market (its first tab), against the dev back end run by this
// bench: the stored account signs in again, the start image is asked for and shown, the tab
// bar is made and the market's list asked for. Animations are off, so the start image's fade
// and hold (two and a half seconds of the user's wait that no work shortens) are left out;
// its goal is twice the bare window.
//   launch_bench [rounds]     (default 15)
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DevBackEnd.h"
#include "platform/CredentialStore.h"
#include "platform/FirstFrameProbe.h"
#include "platform/Home.h"
#include "platform/Singletons.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/StringMD5.h"

namespace {
struct Start {
    double ms = 0;
    double peakMiB = 0;
};

struct Variant {
    std::string name;
    QString program;
    QStringList arguments;
    // The start of a signed-in user against the dev back end, to the first market row.
    bool signedIn = false;
};

// The demo account of the dev back end.
constexpr const char* kAccount = "13800138000";
constexpr const char* kPassword = "vantiro123";

// Leaves in `home` what a sign-in on an earlier run leaves: the account, the online flag and
// the password's digest.
void storeSignedInUser(const QString& home) {
    Home::setPath(home);
    Singletons::resetAll();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject("YES", StoredKey::kIsOnline);
    defaults.setObject(kAccount, StoredKey::kUserAccount);
    defaults.synchronize();
    CredentialStore::setPasswordDigest(stringMD5::md5StringWithString(kPassword));
    Singletons::resetAll();
}

// Starts `variant` in a fresh home and waits for its first-frame line.
bool startOnce(const Variant& variant, const QString& apiBase, Start& start) {
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANTIRO_HOME", home.path());
    environment.insert("VANTIRO_API_BASE_URL", apiBase);
    environment.insert(FirstFrameProbe::kVariable, variant.signedIn ? "HomeOrderCell" : "1");
    if (variant.signedIn) {
        storeSignedInUser(home.path());
        environment.insert("VANTIRO_NO_ANIMATIONS", "1");
    }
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

    // Requests of a fresh start go to a closed local port and fail at once: the first frame
    // never waits for an answer. The signed-in start's go to the dev back end.
    const QString closedApiBase = "http://127.0.0.1:9/API/";
    DevBackEnd backEnd;
    if (!backEnd.start()) {
        std::fprintf(stderr, "the dev back end did not start\n");
        return 1;
    }

    const std::vector<Variant> variants{
        {"bare window", VANTIRO_BARE_WINDOW, {}},
        {"app", VANTIRO_PROGRAM, {}},
        {"app signed in, to a market row", VANTIRO_PROGRAM, {}, true},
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
            if (!startOnce(variant, variant.signedIn ? backEnd.apiBase() : closedApiBase, start))
                return 1;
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
    std::printf(
        "cold start to the first frame (signed in: to the first market row), median of %d "
        "paired rounds\n",
        rounds);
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
