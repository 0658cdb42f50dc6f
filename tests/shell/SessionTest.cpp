#include <QLabel>

#include "account/MyViewController.h"
#include "kits/PushKit.h"
#include "platform/NavigationController.h"
#include "services/VTLoginTool.h"
#include "shell/AppDelegateFixture.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabbarController.h"
#include "support/DemoWorld.h"
#include "support/Toasts.h"

using backend::Response;

// The demo user, signed in on an earlier run, starts the app against the dev back end's demo
// world, which binds a user's own data to the session a sign-in starts. The back end can be
// taken down: the gateway in front of it then answers every request "502 Bad Gateway".
class SessionTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        demoWorld::serve(devServer, *backend, homePath());
        // The gateway in front of the demo world.
        backend->route("/*", [this](const backend::Request& request) {
            return down ? Response::bytes("<html>502 Bad Gateway</html>", "text/html", 502)
                        : devServer.answer(request);
        });
        storeSignedInUser();
        UserDefaults::standardUserDefaults().setObject("master", "type");
    }

    int signIns() const { return backend->apiCount("MobileUser/login"); }

    // Whether the app holds a session of the back end.
    bool holdsASession() const {
        return ApiCookieJar::instance()
            ->headerFor(QUrl(backend->apiBaseUrl()))
            .contains(QByteArray(DevSessions::kCookieName) + "=");
    }

    // The "我的" tab opened from the market's: the name its header shows once the profile has
    // answered.
    QString myName() {
        auto* tabs = qobject_cast<VTTabbarController*>(root());
        if (!tabs) return QString();
        const int asked = backend->apiCount("User/GetDetailUsrMsg");
        ui::tapOnWindow(tabs->myView()->buttons().value(0));
        ui::tapOnWindow(tabs->myView()->buttons().value(2));
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
        auto* my = stack ? qobject_cast<MyViewController*>(stack->topViewController()) : nullptr;
        if (!my) return QString();
        if (!ui::waitUntil([&] { return backend->apiCount("User/GetDetailUsrMsg") > asked; }))
            return QString();
        settle();
        return my->nameLabel()->text();
    }

    // Whether the latest profile asked for carried the session the back end handed out.
    bool profileCarriedTheSession() const {
        const QList<backend::Request> asked = backend->apiRequests("User/GetDetailUsrMsg");
        return !asked.isEmpty() &&
               asked.last().header("Cookie").contains(QByteArray(DevSessions::kCookieName) + "=");
    }

    bool down = false;
    backend::Server devServer;
};

// A start whose sign-in does not get through leaves the user signed in without the back end's
// session. The sign-in goes again until it does: after growing intervals, when the app becomes
// active, and when the network comes back. Then the session goes with the user's requests and
// "我的" shows their own data.
TEST_F(SessionTest, ASignInThatDidNotGetThroughGoesAgainUntilTheUserHasASession) {
    enum class Trigger { Retry, Activation, Network };
    const struct Case {
        const char* name;
        Trigger trigger;
    } cases[] = {
        {"after an interval", Trigger::Retry},
        {"when the app becomes active", Trigger::Activation},
        {"when the network comes back", Trigger::Network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        backend->clearLog();
        ApiCookieJar::instance()->clear();
        down = true;
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
        EXPECT_EQ(ui::toasts().value(0), "连接失败");
        EXPECT_EQ(stored("isOnline"), "YES");
        EXPECT_EQ(myName().toStdString(), "---（--）")
            << "nothing of the user's own without a session";
        VTLoginTool* signIn = VTLoginTool::shareLoginTool();
        ASSERT_TRUE(ui::waitUntil([&] { return !signIn->isSigningIn(); }));
        const int before = signIns();
        const int aliasCalls = PushKit::shared().aliasCalls();

        switch (c.trigger) {
            case Trigger::Retry:
                // It goes again while the back end is down too, and once it is up.
                ASSERT_TRUE(ui::waitUntil([&] { return signIns() > before; }, 15000));
                down = false;
                break;
            case Trigger::Activation:
                down = false;
                Application::shared().enterBackground();
                Application::shared().becomeActive();
                EXPECT_TRUE(signIn->isSigningIn()) << "the activation signs in at once";
                break;
            case Trigger::Network:
                // The intervals are dropped while the network is gone; its return signs in.
                Reachability::shared().setReachableForTesting(false);
                down = false;
                Reachability::shared().setReachableForTesting(true);
                ASSERT_TRUE(ui::waitUntil([&] { return signIns() == before + 1; }));
                break;
        }
        // Signed in: the device takes the user's push alias.
        ASSERT_TRUE(ui::waitUntil(
            [&] { return PushKit::shared().aliasCalls() > aliasCalls && holdsASession(); }, 30000));
        EXPECT_EQ(PushKit::shared().alias(), QString("10001"));
        EXPECT_EQ(stored("isOnline"), "YES");
        EXPECT_EQ(myName().toStdString(), "演示用户");
        EXPECT_TRUE(profileCarriedTheSession());
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// One sign-in at a time: while the launch screen's is on its way, the network's return and the
// app's activation send no other; the one on its way decides.
TEST_F(SessionTest, NoSecondSignInGoesWhileOneIsOnItsWay) {
    backend->onApi("MobileUser/login", [this](const backend::Request& request) {
        Response held = devServer.answer(request);
        held.held = true;
        return held;
    });
    launch();
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    Reachability::shared().setReachableForTesting(false);
    Reachability::shared().setReachableForTesting(true);
    Application::shared().enterBackground();
    Application::shared().becomeActive();
    settle();
    EXPECT_EQ(signIns(), 1);

    backend->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    EXPECT_EQ(myName().toStdString(), "演示用户");
    EXPECT_TRUE(profileCarriedTheSession());
    // Signed in with a session, the app signs in again only when the network comes back.
    Application::shared().enterBackground();
    Application::shared().becomeActive();
    settle();
    EXPECT_EQ(signIns(), 1);
}
