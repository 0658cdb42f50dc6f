#include <QApplication>
#include <QProcess>
#include <QSemaphore>
#include <QTimer>
#include <cstdio>

#include "chat/ChatRoomFixture.h"
#include "platform/HomeLock.h"
#include "platform/WaitAtQuit.h"
#include "platform/WorkerThreads.h"

namespace {
// The home a quitting program holds, handed by the test that starts it.
constexpr char kQuitHomeVariable[] = "VANTIRO_QUIT_TEST_HOME";
// What a quitting program says as its window closes.
constexpr char kQuitting[] = "quitting";
}  // namespace

// The programs below are the app as far as the quit goes: each holds the home it is given,
// shows what keeps a worker busy and closes its window, ending as the program does. The test
// starts them as processes of their own (they are not run otherwise).
class QuitWhileLayingOutTest : public ChatRoomFixture {
protected:
    // Holds the home, closes the window and goes through the program's end of the event
    // loop: returns only when the process ends as usual.
    void closeWindowAndQuit() {
        const HomeLock home(qEnvironmentVariable(kQuitHomeVariable));
        ASSERT_TRUE(home.isHeld()) << home.refusal().toStdString();
        QTimer::singleShot(0, window, [this] { window->close(); });
        std::printf("%s\n", kQuitting);
        std::fflush(stdout);
        leaveIfWorkGoesOn(QApplication::exec());
    }
};

// The chat room shows a text of a megabyte without a line break, which its worker lays out
// for a long while: the window closes meanwhile.
TEST_F(QuitWhileLayingOutTest, DISABLED_ProgramQuitsWhileALongTextIsLaidOut) {
    chat->pushMessage(
        {{"kind", "text"}, {"text", QString(1024 * 1024, 'a')}, {"time", "1700000000000"}});
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ChatKit::sharedInstance()->newestMessages(1).size() == 1; }, 60000));
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return workerThreads()->activeThreadCount() > 0; }, 60000));
    closeWindowAndQuit();
}

// Work on a worker that never ends runs as the window closes.
TEST_F(QuitWhileLayingOutTest, DISABLED_ProgramQuitsWhileAWorkerNeverEnds) {
    auto never = std::make_shared<QSemaphore>();
    workerThreads()->start([never] { never->acquire(); });
    closeWindowAndQuit();
}

// A quit ends the process whatever its workers are doing, and cleanly (nothing used after it
// was destroyed): a start right after takes the home. A text being laid out stops between its
// pieces, so the program ends as usual, destroying what it made; work that does not end is
// left to end with the process.
TEST_F(QuitWhileLayingOutTest, AQuitEndsTheProcessAndLeavesTheHomeToTheNextStart) {
    const struct {
        const char* program;
        bool endsAsUsual;
    } cases[] = {
        {"DISABLED_ProgramQuitsWhileALongTextIsLaidOut", true},
        {"DISABLED_ProgramQuitsWhileAWorkerNeverEnds", false},
    };
    for (const auto& [program, endsAsUsual] : cases) {
        SCOPED_TRACE(program);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kQuitHomeVariable, homePath());
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_also_run_disabled_tests",
                       QStringLiteral("--gtest_filter=QuitWhileLayingOutTest.") + program});
        QString said;
        ASSERT_TRUE(ui::waitUntil(
            [&] {
                said += QString::fromLocal8Bit(process.readAllStandardOutput());
                return said.contains(kQuitting) || process.state() == QProcess::NotRunning;
            },
            120000));
        ASSERT_TRUE(said.contains(kQuitting)) << said.toStdString();
        EXPECT_TRUE(ui::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 30000))
            << "the process goes on after its window closed";
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            ASSERT_TRUE(process.waitForFinished());
        }
        said += QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << said.toStdString() << errors.toStdString();
        for (const char* fault : {"destroying locked mutex", "AddressSanitizer", "[  FAILED  ]"})
            EXPECT_FALSE(said.contains(fault) || errors.contains(fault)) << errors.toStdString();
        EXPECT_EQ(said.contains("[  PASSED  ] 1 test."), endsAsUsual) << said.toStdString();
        EXPECT_TRUE(HomeLock(homePath()).isHeld());
    }
}
