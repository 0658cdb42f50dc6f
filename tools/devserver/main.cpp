// The local back end with a demo world, so the app can be run and tried end to end.
#include <sys/stat.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "DevRoutes.h"
#include "backend/FileStore.h"

namespace {
// The largest request body taken; larger ones are refused by their declared length.
constexpr qint64 kMaxBodyBytes = 32LL * 1024 * 1024;

// Maps the --upgrade text to the answer of the version check. Any other text, including a
// different case such as "None", gives no value, and main then exits with 1 before a server is
// made.
std::optional<DevContext::Upgrade> upgradeNamed(const QString& name) {
    if (name == "none") return DevContext::Upgrade::None;
    if (name == "offered") return DevContext::Upgrade::Offered;
    if (name == "forced") return DevContext::Upgrade::Forced;
    return std::nullopt;
}
}  // namespace

int main(int argc, char** argv) {
    // Accounts, password digests and uploads are for this user alone.
    ::umask(077);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 to listen on.", "port", "8080"});
    // The folder may be relative. It is made absolute against the working directory at start, so
    // later changes of the working directory do not move it.
    parser.addOption({"data", "Folder of the demo world's state.", "folder", "devserver-data"});
    parser.addOption(
        {"chat-port", "Port of the customer-service chat (WebSocket).", "port", "8081"});
    parser.addOption({"code-lifetime", "Seconds a texted code stays good.", "seconds", "600"});
    parser.addOption({"upgrade",
                      "What the version check answers: none, offered (a newer version the user "
                      "may take) or forced (one the user must take). Default: "
                      "VANTIRO_DEV_UPGRADE, else none.",
                      "answer", qEnvironmentVariable("VANTIRO_DEV_UPGRADE", "none")});
    // The default is read from the environment when the option is declared. A set --delay takes
    // precedence over VANTIRO_DEV_DELAY_MS.
    parser.addOption({"delay",
                      "Answer requests this many milliseconds late, as a slow back end would. "
                      "Default: VANTIRO_DEV_DELAY_MS, else 0.",
                      "ms", qEnvironmentVariable("VANTIRO_DEV_DELAY_MS", "0")});
    parser.addOption({"delay-path",
                      "Only requests whose path contains this text are answered late (for "
                      "example Case/subCase). Default: VANTIRO_DEV_DELAY_PATH, else every one.",
                      "text", qEnvironmentVariable("VANTIRO_DEV_DELAY_PATH")});
    parser.process(app);
    // The answer is checked before anything else is set up, so a wrong --upgrade leaves no data
    // folder behind.
    const std::optional<DevContext::Upgrade> upgrade = upgradeNamed(parser.value("upgrade"));
    if (!upgrade) {
        std::fprintf(stderr, "--upgrade takes none, offered or forced\n");
        return 1;
    }

    backend::Server server;
    // The limit is 32 MiB, 33554432 bytes.
    server.setMaxBodyBytes(kMaxBodyBytes);
    server.setKeepsLog(false);
    // toInt gives 0 for text that is not a number, and std::max turns a negative value into 0. So
    // both "abc" and "-50" answer without delay.
    server.setAnswerDelay(std::max(0, parser.value("delay").toInt()), parser.value("delay-path"));
    const QString dataDir = QDir(parser.value("data")).absolutePath();
    QDir().mkpath(dataDir);
    // A folder made by an earlier, laxer run is closed too.
    QFile::setPermissions(dataDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Missing storage credentials only warn here. The server still starts, and only uploads are
    // affected.
    if (qEnvironmentVariableIsEmpty("VANTIRO_STORAGE_KEY_ID") ||
        qEnvironmentVariableIsEmpty("VANTIRO_STORAGE_SECRET"))
        std::fprintf(stderr,
                     "VANTIRO_STORAGE_KEY_ID or VANTIRO_STORAGE_SECRET is not set: uploads are "
                     "refused\n");
    // toUShort gives 0 for a port that is not a number or is above 65535. toLongLong likewise
    // gives 0 for a lifetime that is not a number.
    DevContext context{server, dataDir, parser.value("chat-port").toUShort(),
                       parser.value("code-lifetime").toLongLong(), *upgrade};
    try {
        installAllRoutes(context);
    } catch (const backend::ReadFailure& failure) {
        // Nothing is started over a world that could not be read.
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    // A result of 0 stands for a failed listen. The main function then reports the requested port
    // text as given.
    const quint16 port = server.listenLocal(parser.value("port").toUShort());
    if (port == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value("port")));
        return 1;
    }
    std::printf("Vantiro dev back end on %s (API at %sAPI/)\n", qPrintable(server.baseUrl()),
                qPrintable(server.baseUrl()));
    // Flushed so that a script reading the address through a pipe sees it before the event loop
    // takes over.
    std::fflush(stdout);
    // Runs the event loop, which serves requests until the application quits.
    return app.exec();
}
