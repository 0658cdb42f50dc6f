// The floor of the cold-start benchmark: a bare Qt Widgets program that shows one
// phone-sized window and reports its first frame as the app does. Options add one of the
// app's start-up costs at a time, so the benchmark can tell where the app's time goes:
//   --font         the app's Chinese font, with the texts of the app's first screen in it
//   --font-configuration  the app's own font configuration (FontConfiguration) installed
//   --web-engine   the web engine's libraries, as the app's first web page loads them
//   --settings     a preference file written and renamed three times, as the app's start does
//   --libraries    the libraries the app links besides Qt Widgets (network, WebSocket,
//                  SQLite, LAME)
//   --picture=F    the picture file F (the guide's first page, kept as raw pixels as the
//                  app keeps it) read and shown full-screen
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLibrary>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <utility>

#include "platform/FirstFrameProbe.h"
#include "platform/FontConfiguration.h"
#include "platform/RawPicture.h"

namespace {
// The preference writes of the app's start before its first frame.
constexpr int kPreferenceWrites = 3;
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--font-configuration") == 0) FontConfiguration::install();
    QApplication app(argc, argv);
    const QStringList options = QCoreApplication::arguments();
    if (options.contains("--web-engine")) {
        QLibrary engine("Qt6WebEngineWidgets", 6);
        engine.setLoadHints(QLibrary::ExportExternalSymbolsHint);
        if (!engine.load()) return 2;
    }
    if (options.contains("--settings")) {
        // As the app keeps its preferences: the whole file written beside and renamed over it,
        // without waiting for the disk.
        const QString path = qEnvironmentVariable("VANTIRO_HOME", QDir::tempPath()) + "/bare.ini";
        QByteArray text = "[General]\n";
        for (int i = 0; i < kPreferenceWrites; ++i) {
            text +=
                QByteArray("key") + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"\n";
            QFile file(path + ".new");
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) < 0)
                return 2;
            file.close();
            if (std::rename(QFile::encodeName(path + ".new").constData(),
                            QFile::encodeName(path).constData()) != 0)
                return 2;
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
        // The texts of the app's first screen (the guide's buttons), at their sizes.
        const std::pair<const char*, int> texts[] = {{"注册新账号", 16},
                                                     {"已有Tavik账号，直接登录", 14}};
        int top = 20;
        for (const auto& [text, pixels] : texts) {
            auto* label = new QLabel(QString::fromUtf8(text), &window);
            QFont font = label->font();
            font.setPixelSize(pixels);
            label->setFont(font);
            label->move(20, top);
            top += 40;
        }
    }
    FirstFrameProbe::installIfAsked();
    window.show();
    return app.exec();
}
