#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "app/ScreenRegistry.h"
#include "platform/ClassRegistry.h"
#include "platform/ViewController.h"
#include "support/AppTest.h"

namespace {
// Every call that makes a screen by class name in the sources, as (file, argument).
QList<QPair<QString, QString>> namesAskedFor() {
    static const QRegularExpression call(R"(ClassRegistry::create\(\s*([^)]*)\))");
    QList<QPair<QString, QString>> calls;
    QDirIterator files(VANTIRO_SOURCES, {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString path = QDir(VANTIRO_SOURCES).relativeFilePath(file.fileName());
        for (auto match = call.globalMatch(text); match.hasNext();)
            calls.append({path, match.next().captured(1).trimmed()});
    }
    return calls;
}
}  // namespace

class ScreenRegistryTest : public AppTest {};

// Every screen the app opens by class name is known to the registry that start-up fills, so
// no tap opens nothing.
TEST_F(ScreenRegistryTest, EveryClassNameTheAppAsksForIsRegistered) {
    ScreenRegistry::registerScreens();
    // The calls that build their name: the tab bar's roots ("Home", "Mission" and "My" +
    // "ViewController").
    const QHash<QString, QStringList> built{
        {"shell/VTTabbarController.cpp",
         {"HomeViewController", "MissionViewController", "MyViewController"}}};
    static const QRegularExpression literal(R"re(^"(\w+)"$)re");
    QSet<QString> names;
    QSet<QString> building;
    for (const auto& [file, argument] : namesAskedFor()) {
        if (file == "platform/ClassRegistry.h" || file == "platform/ClassRegistry.cpp") continue;
        const QRegularExpressionMatch match = literal.match(argument);
        if (match.hasMatch()) {
            names.insert(match.captured(1));
        } else {
            building.insert(file);
            for (const QString& name : built.value(file)) names.insert(name);
        }
    }
    EXPECT_EQ(building, QSet<QString>(built.keyBegin(), built.keyEnd()))
        << "a new call that builds its class name: list the names it makes above";
    EXPECT_GE(names.size(), 10);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(ClassRegistry::factory(name));
        const std::unique_ptr<ViewController> screen(ClassRegistry::create(name));
        ASSERT_TRUE(screen);
        EXPECT_STREQ(screen->metaObject()->className(), qPrintable(name));
    }
}
