#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/FirstFrameProbe.h"
#include "support/Ui.h"

namespace {
// The program on `home`, its requests sent to a closed local port; with `firstFrame` it
// reports its first frame and quits.
void startProgram(QProcess& process, const QString& home, bool firstFrame) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANTIRO_HOME", home);
    environment.insert("VANTIRO_API_BASE_URL", "http://127.0.0.1:9/API/");
    if (firstFrame) environment.insert(FirstFrameProbe::kVariable, "1");
    // Only the program's own exit code counts here, not what the leak checker makes of it.
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(VANTIRO_PROGRAM, QStringList());
}

bool ended(const QProcess& process) {
    return ui::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 60000);
}
}  // namespace

// The program started a second time on the same home leaves at once and says why; the
// first goes on. Once the first has ended, the next start takes the home.
TEST(SecondStartTest, ASecondStartOnTheSameHomeLeavesItToTheFirst) {
    QTemporaryDir home;
    QProcess first;
    startProgram(first, home.path(), false);
    ASSERT_TRUE(
        ui::waitUntil([&] { return QFileInfo::exists(home.path() + "/vantiro.lock"); }, 60000));

    QProcess second;
    startProgram(second, home.path(), false);
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(
        said.contains("already running on the home " + QDir::toNativeSeparators(home.path())))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QString::number(first.processId()))) << said.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    ASSERT_TRUE(ended(first));
    QProcess next;
    startProgram(next, home.path(), true);
    ASSERT_TRUE(ended(next));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_TRUE(next.readAllStandardOutput().startsWith("first-frame "));
}
