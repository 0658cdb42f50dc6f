// The floor of the cold-start benchmark: a bare Qt Widgets program that shows one
// phone-sized window and reports its first frame as the app does. Options add one of the
// app's start-up costs at a time, so the benchmark can tell where the app's time goes:
//   --font         the app's Chinese font, with a line of Chinese text on the window
//   --web-engine   the web engine's libraries, as the app's first web page loads them
//   --settings     the preferences written and synchronized twice, as the app's start does
//   --libraries    the libraries the app links besides Qt Widgets (network, WebSocket,
//                  SQLite, LAME)
//   --picture=F    the picture file F (the guide's first page, kept as raw pixels as the
//                  app keeps it) read and shown full-screen
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLibrary>
#include <QPixmap>
#include <QSettings>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "platform/FirstFrameProbe.h"
#include "platform/RawPicture.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList options = QCoreApplication::arguments();
    if (options.contains("--web-engine")) {
        QLibrary engine("Qt6WebEngineWidgets", 6);
        engine.setLoadHints(QLibrary::ExportExternalSymbolsHint);
        if (!engine.load()) return 2;
    }
    if (options.contains("--settings")) {
        QSettings settings(qEnvironmentVariable("VANTIRO_HOME", QDir::tempPath()) + "/bare.ini",
                           QSettings::IniFormat);
        for (int i = 0; i < 2; ++i) {
            settings.setValue(QString("key%1").arg(i), i);
            settings.sync();
        }
    }
    if (options.contains("--libraries")) {
        const std::pair<const char*, int> libraries[] = {
            {"Qt6Network", 6}, {"Qt6WebSockets", 6}, {"sqlite3", 0}, {"mp3lame", 0}};
        for (const auto& [name, version] : libraries)
            if (!QLibrary(name, version).load()) return 2;
    }
    QWidget window;
    window.resize(375, 667);
    for (const QString& option : options)
        if (option.startsWith("--picture=")) {
            auto* picture = new QLabel(&window);
            picture->setPixmap(
                QPixmap::fromImage(RawPicture::read(option.mid(int(qstrlen("--picture="))))));
            if (picture->pixmap().isNull()) return 2;
            picture->setGeometry(0, 0, 375, 667);
        }
    if (options.contains("--font")) {
        QApplication::setFont(QFont("WenQuanYi Micro Hei"));
        auto* label = new QLabel(QString::fromUtf8("欢迎使用"), &window);
        label->move(20, 20);
    }
    FirstFrameProbe::installIfAsked();
    window.show();
    return app.exec();
}
