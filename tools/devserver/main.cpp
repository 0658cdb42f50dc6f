// The local back end with a demo world, so the app can be run and tried end to end.
#include <sys/stat.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "DevRoutes.h"

namespace {
// The largest request body taken; larger ones are refused by their declared length.
constexpr qint64 kMaxBodyBytes = 32LL * 1024 * 1024;
}  // namespace

int main(int argc, char** argv) {
    // Accounts, password digests and uploads are for this user alone.
    ::umask(077);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 to listen on.", "port", "8080"});
    parser.addOption({"data", "Folder of the demo world's state.", "folder", "devserver-data"});
    parser.addOption(
        {"chat-port", "Port of the customer-service chat (WebSocket).", "port", "8081"});
    parser.addOption({"code-lifetime", "Seconds a texted code stays good.", "seconds", "600"});
    parser.process(app);

    backend::Server server;
    server.setMaxBodyBytes(kMaxBodyBytes);
    server.setKeepsLog(false);
    const QString dataDir = QDir(parser.value("data")).absolutePath();
    QDir().mkpath(dataDir);
    // A folder made by an earlier, laxer run is closed too.
    QFile::setPermissions(dataDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("VANTIRO_STORAGE_KEY_ID") ||
        qEnvironmentVariableIsEmpty("VANTIRO_STORAGE_SECRET"))
        std::fprintf(stderr,
                     "VANTIRO_STORAGE_KEY_ID or VANTIRO_STORAGE_SECRET is not set: uploads are "
                     "refused\n");
    DevContext context{server, dataDir, parser.value("chat-port").toUShort(),
                       parser.value("code-lifetime").toLongLong()};
    installAllRoutes(context);
    const quint16 port = server.listenLocal(parser.value("port").toUShort());
    if (port == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value("port")));
        return 1;
    }
    std::printf("Vantiro dev back end on %s (API at %sAPI/)\n", qPrintable(server.baseUrl()),
                qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
