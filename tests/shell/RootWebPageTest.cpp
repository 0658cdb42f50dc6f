#include <gtest/gtest.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "kits/PushKit.h"
#include "shell/SignedInHome.h"
#include "support/AppTest.h"
#include "support/DemoWorld.h"
#include "support/VirtualScreenStart.h"

namespace {
// The page a pushed link opens: it fills the screen with one colour.
constexpr const char* kRootPagePath = "/pages/root.html";

// Runs `program` to its end on the display `display`, the event loop going on meanwhile (the
// back end answers on it); its standard output, or none when it failed.
std::optional<QString> rootWebRun(const QString& program, const QStringList& arguments,
                                  const QString& display) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!ui::waitUntil([&] { return tool.state() == QProcess::NotRunning; }, 30000) ||
        tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}
}  // namespace

// The real program, signed in against the dev back end's demo world, in a virtual window that
// a person's taps reach (the pointer moved and clicked by xdotool).
class RootWebPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        demoWorld::serve(world_, *backend, worldData_.path());
        backend->route(kRootPagePath, [](const backend::Request&) {
            return backend::Response::bytes(
                "<html><body style=\"background:#3a7bd5\">页面</body></html>", "text/html");
        });
    }

    void TearDown() override {
        start_.stop();
        AppTest::TearDown();
    }

    // The program as a person starts it, in a virtual screen of its own: nothing of the test
    // programs' own set-up of the web engine reaches it.
    void startProgram() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
        environment.insert("VANTIRO_HOME", homePath());
        environment.insert("VANTIRO_NO_ANIMATIONS", "1");
        // Only how the program goes on counts here, not what the leak checker makes of it.
        environment.insert("ASAN_OPTIONS",
                           environment.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        start_.start(VANTIRO_PROGRAM, environment);
    }

    QString said() { return start_.said(); }

    bool running() const { return start_.running(); }

    int pageRequests() const { return int(backend->requests(kRootPagePath).size()); }

    // The program's window on the display, once it shows.
    QString window() {
        QString found;
        ui::waitUntil(
            [&] {
                found = rootWebRun("xdotool",
                                   {"search", "--onlyvisible", "--pid",
                                    QString::number(start_.programId())},
                                   start_.display())
                            .value_or(QString())
                            .section('\n', 0, 0);
                return !found.isEmpty() || !running();
            },
            60000);
        return found;
    }

    // A person's tap at `point` of the program's window (a window made anew when the first
    // web page shows).
    bool tap(QPoint point) {
        const QString shown = window();
        return !shown.isEmpty() &&
               rootWebRun("xdotool",
                          {"mousemove", "--window", shown, "--sync", QString::number(point.x()),
                           QString::number(point.y()), "click", "1"},
                          start_.display())
                   .has_value();
    }

    VirtualScreenStart start_;
    backend::Server world_;
    QTemporaryDir worldData_;
};

// Started by root, as in a container, the program opens a pushed link's page and comes back
// from it to its tabs, where it goes on: the web engine does not end it. (The tests run as
// root; the web engine's own refusal is then its end, with status 1.)
TEST_F(RootWebPageTest, RootOpensAWebPageAndComesBack) {
    ASSERT_EQ(::geteuid(), 0u) << "the test is about a program started by root";
    storeSignedInHome();
    startProgram();
    ASSERT_TRUE(start_.windowShown()) << said().toStdString();
    // Signed in again, the program shows its tabs and asks for the market's tasks.
    ASSERT_TRUE(ui::waitUntil(
        [&] { return backend->apiCount("MobileBusi/recommendList") > 0 || !running(); }, 60000));
    ASSERT_TRUE(running()) << said().toStdString();

    // A link pushed to the running app opens its page over the market.
    QLocalSocket push;
    push.connectToServer(PushKit::notificationSocketPath());
    ASSERT_TRUE(ui::waitUntil([&] { return push.state() == QLocalSocket::ConnectedState; }));
    push.write(QStringLiteral("{\"action\":\"present\",\"userInfo\":{\"linkurl\":\"%1\"}}\n")
                   .arg(backend->baseUrl() + QString(kRootPagePath).mid(1))
                   .toUtf8());
    ASSERT_TRUE(ui::waitUntil([&] { return pageRequests() > 0 || !running(); }, 60000));
    ASSERT_TRUE(running()) << "exit code " << start_.exitCode() << ": " << said().toStdString();

    // The page's close button, at the right of its bar, brings the market back; the "我的"
    // tab, at the right of the tab bar, then opens and asks for the profile.
    ASSERT_TRUE(tap(QPoint(345, 42)));
    const int profiles = backend->apiCount("User/GetDetailUsrMsg");
    ASSERT_TRUE(tap(QPoint(312, 642)));
    EXPECT_TRUE(ui::waitUntil(
        [&] { return backend->apiCount("User/GetDetailUsrMsg") > profiles || !running(); }, 60000))
        << "the tab bar is not reached: the page still shows";
    EXPECT_TRUE(running()) << said().toStdString();
    EXPECT_FALSE(said().contains("without --no-sandbox")) << said().toStdString();
}
