// The local back end with a demo world, so the app can be run and tried end to end.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "DevRoutes.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 to listen on.", "port", "8080"});
    parser.addOption({"data", "Folder of the demo world's state.", "folder", "devserver-data"});
    parser.process(app);

    backend::Server server;
    const QString dataDir = QDir(parser.value("data")).absolutePath();
    QDir().mkpath(dataDir);
    DevContext context{server, dataDir};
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
