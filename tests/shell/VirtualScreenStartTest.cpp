#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "support/AppTest.h"
#include "support/VirtualScreenStart.h"

// The program started in a virtual screen, as the first-pictures check and the tests that walk
// it under X start it.
class VirtualScreenStartTest : public AppTest {
protected:
    // A program named `name` in the test's folder that runs `script`.
    QString program(const QString& name, const QString& script) {
        QFile file(tools_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        file.write("#!/bin/sh\n" + script.toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    }

    // The test's own environment, with the test's folder first on the path.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", tools_.path() + ':' + environment.value("PATH"));
        environment.insert("VANTIRO_HOME", homePath());
        // Only how the program starts counts here, not what the leak checker makes of it.
        environment.insert("ASAN_OPTIONS",
                           environment.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        return environment;
    }

    // Whether the start's virtual screen still runs.
    bool screenRuns() const {
        const QList<qint64> processes = start_.remaining();
        return std::any_of(processes.begin(), processes.end(), [](qint64 process) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(process));
            return name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Xvfb";
        });
    }

    QTemporaryDir tools_;
    VirtualScreenStart start_;
};

// With no session bus named, the program shows its window without having one started for it:
// the bus starter, a stand-in that notes each call, is never run, so no forked child can hang
// the start.
TEST_F(VirtualScreenStartTest, TheProgramShowsItsWindowWithoutStartingASessionBus) {
    const QString calls = tools_.filePath("dbus-launch-calls");
    program("dbus-launch", QStringLiteral("echo \"$*\" >>'%1'\nexit 1\n").arg(calls));
    QProcessEnvironment started = environment();
    started.remove("DBUS_SESSION_BUS_ADDRESS");
    start_.start(VANTIRO_PROGRAM, started);
    ASSERT_TRUE(start_.windowShown()) << start_.said().toStdString();
    EXPECT_TRUE(start_.running());
    QFile called(calls);
    EXPECT_FALSE(called.open(QIODevice::ReadOnly)) << "run as: " << called.readAll().toStdString();

    start_.stop();
    EXPECT_TRUE(start_.remaining().isEmpty());
}

// A program that never shows a window fails the start within its wait, with the reason, and
// nothing it started stays: neither the screen nor the program nor the program's child.
TEST_F(VirtualScreenStartTest, AStartThatShowsNoWindowFailsAndLeavesNothing) {
    const QString hidden = program("hidden", "sleep 300 &\nsleep 300\n");
    start_.start(hidden, environment(), 2);
    ASSERT_TRUE(start_.ended(30000));
    EXPECT_FALSE(start_.windowShown());
    EXPECT_NE(start_.exitCode(), 0);
    EXPECT_TRUE(start_.said().contains("hidden showed no window within 2 s."))
        << start_.said().toStdString();
    EXPECT_TRUE(start_.remaining().isEmpty());
}

// The screen stays as it is while the clients that look at it come and go (the checks' and
// the tests' tools connect for a moment each): it is not made anew whenever its last client
// leaves, which would also refuse a program connecting meanwhile.
TEST_F(VirtualScreenStartTest, TheScreenStaysAsItIsWhileClientsComeAndGo) {
    const QString seen = tools_.filePath("seen");
    const QString done = tools_.filePath("done");
    const QString visitor =
        program("visitor",
                QStringLiteral("xdotool mousemove 10 10\n"
                               "for i in $(seq 10); do xdotool getmouselocation >>'%1' 2>&1; done\n"
                               "touch '%2'\nexec sleep 300\n")
                    .arg(seen, done));
    start_.start(visitor, environment());
    ASSERT_TRUE(ui::waitUntil([&] { return QFile::exists(done); }, 30000))
        << start_.said().toStdString();
    QFile pointer(seen);
    ASSERT_TRUE(pointer.open(QIODevice::ReadOnly));
    const QList<QByteArray> places = pointer.readAll().trimmed().split('\n');
    EXPECT_EQ(places.size(), 10);
    for (const QByteArray& place : places)
        EXPECT_TRUE(place.startsWith("x:10 y:10 ")) << place.toStdString();
}

// Told to stop a second time while it ends what it started (as timeout(1) tells its whole
// group, or a person pressing Ctrl-C twice), the start still ends it all, by force what does
// not end when asked.
TEST_F(VirtualScreenStartTest, AStartToldTwiceToStopStillEndsAllItStarted) {
    const QString began = tools_.filePath("began");
    const QString stubborn =
        program("stubborn",
                QStringLiteral("trap '' TERM\nsleep 300 &\ntouch '%1'\nsleep 300\n").arg(began));
    start_.start(stubborn, environment());
    ASSERT_TRUE(ui::waitUntil([&] { return QFile::exists(began); }, 30000))
        << start_.said().toStdString();
    start_.askToStop();
    // The screen ends when asked; the program and its child do not, and are being waited for.
    ASSERT_TRUE(ui::waitUntil([&] { return !screenRuns(); }, 30000));
    start_.askToStop();
    ASSERT_TRUE(start_.ended(30000));
    EXPECT_TRUE(start_.remaining().isEmpty());
}
