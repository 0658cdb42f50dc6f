#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <vector>

#include "platform/FirstFrameProbe.h"
#include "shell/SignedInHome.h"
#include "support/AppTest.h"

namespace {
// What a person starting the program a second time on a home reads: the app's own name, in
// its language.
QString refusalOf(const QString& home) {
    return QString("Tavik已在运行，正在使用数据目录 %1。请使用已打开的Tavik窗口。")
        .arg(QDir::toNativeSeparators(home));
}

// The program on `home`, its requests sent to the test's back end; with `firstFrame` it
// reports its first frame and quits.
void startProgram(QProcess& process, const QString& home, bool firstFrame) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANTIRO_HOME", home);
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

// Whether the program started, drew its first frame and quit.
void expectFirstFrame(QProcess& program) {
    ASSERT_TRUE(ended(program));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("first-frame ")) << said.toStdString();
}

// The name the process numbered `pid` runs under, as a lock naming it would give it.
QString programNameOf(qint64 pid) {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}
}  // namespace

class SecondStartTest : public AppTest {
protected:
    // A start of the program that has taken the home: it has written its preferences.
    void startAndWaitForHome(QProcess& program) {
        startProgram(program, homePath(), false);
        ASSERT_TRUE(ui::waitUntil(
            [&] { return QFileInfo::exists(homePath() + "/Library/Preferences/defaults.ini"); },
            60000));
    }

    // Whether `program` told on its standard error that the home is another's.
    bool refused(QProcess& program) {
        return ui::waitUntil(
            [&] {
                said_[&program] += QString::fromLocal8Bit(program.readAllStandardError());
                return said_[&program].contains(refusalOf(homePath()));
            },
            60000);
    }

    QHash<QProcess*, QString> said_;
};

// The program started a second time on the same home says why it leaves the home to the
// first, and goes on showing that until the person closes it; the first goes on. Once the
// first is killed, the next start takes the home.
TEST_F(SecondStartTest, ASecondStartOnTheSameHomeLeavesItToTheFirst) {
    QProcess first;
    startAndWaitForHome(first);

    QProcess second;
    startProgram(second, homePath(), false);
    EXPECT_TRUE(refused(second)) << said_[&second].toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    ASSERT_TRUE(ended(first));
    EXPECT_EQ(second.state(), QProcess::Running) << "its window waits for the person";
    second.kill();
    ASSERT_TRUE(ended(second));
    QProcess next;
    startProgram(next, homePath(), true);
    expectFirstFrame(next);
}

// Three starts on one home at the same instant: one runs, the two others leave it the home.
TEST_F(SecondStartTest, StartsAtTheSameInstantGiveOneRunningApp) {
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < 3; ++i) programs.push_back(std::make_unique<QProcess>());
    for (const auto& program : programs) startProgram(*program, homePath(), false);
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            int refusals = 0;
            for (const auto& program : programs) {
                said_[program.get()] += QString::fromLocal8Bit(program->readAllStandardError());
                refusals += said_[program.get()].contains(refusalOf(homePath()));
            }
            return refusals == 2;
        },
        60000));
    // The one that took the home goes on to its launch; the others' windows wait for the
    // person.
    ASSERT_TRUE(ui::waitUntil(
        [&] { return QFileInfo::exists(homePath() + "/Library/Preferences/defaults.ini"); },
        60000));
    for (const auto& program : programs) {
        EXPECT_EQ(program->state(), QProcess::Running);
        program->kill();
        ASSERT_TRUE(ended(*program));
    }
}

// What a process killed on an earlier run left in its home does not keep the home from the
// next start, whatever it names: a process now running under that number (the process
// numbering of a container starts again, the app was its first process), or a host that is
// no more (a container made anew).
TEST_F(SecondStartTest, ALockFileLeftByAKilledProcessDoesNotKeepTheHome) {
    const QString host = QHostInfo::localHostName();
    const struct {
        const char* left;
        QString lockFile;
    } cases[] = {
        {"this test's own process",
         QStringLiteral("%1\n%2\n%3\n").arg(getpid()).arg(programNameOf(getpid()), host)},
        {"process 1", QStringLiteral("1\n%1\n%2\n").arg(programNameOf(1), host)},
        {"a host that is no more",
         QStringLiteral("%1\nvantiro\n%2-gone\n").arg(getpid()).arg(host)},
    };
    for (const auto& kind : cases) {
        SCOPED_TRACE(kind.left);
        QFile lock(homePath() + "/vantiro.lock");
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(kind.lockFile.toUtf8());
        lock.close();
        QProcess program;
        startProgram(program, homePath(), true);
        expectFirstFrame(program);
    }
}

// A signed-in user starts the app on a full disk: nothing more can be written, and the home
// is still the app's. (Files no larger than nothing stand in for the full disk: every write
// fails, as it does there.)
TEST_F(SecondStartTest, ASignedInUserStartsOnAFullDisk) {
    storeSignedInHome();
    QProcess program;
    program.setChildProcessModifier([] {
        const rlimit nothing{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &nothing);
        // A write past the limit fails instead of ending the process, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
    });
    startProgram(program, homePath(), true);
    expectFirstFrame(program);
}
