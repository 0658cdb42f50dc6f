/*
 * Launches the application through the AppDelegateTest fixture and checks what the delegate does
 * at start and afterwards. It covers the values the delegate stores, the kits it sets up and the
 * version check it posts. It also covers how window state, network changes and push registration
 * feed into stored preferences and background sign-ins. Tests script the back end, launch, then
 * drive events such as minimising the window or switching reachability. They call settle so that
 * every answer in flight is handled before checking. Looping tests detach and reset the delegate
 * between cases, so each case launches anew.
 */
#include <QFile>
#include <QWindow>

#include "account/MyViewController.h"
#include "account/SettingViewController.h"
#include "kits/AnalyticsKit.h"
#include "kits/PushKit.h"
#include "kits/ShareKit.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "services/VTCheckUpgrade.h"
#include "shell/AppDelegateFixture.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabbarController.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
// Counts the window system's answers to a window's state changes (it confirms each state
// the program sets, later, with an event of its own).
class StateEchoes : public QObject {
public:
    // A test reads this before a state change and waits for it to grow by one per confirmed
    // change.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only spontaneous events count, so state changes the program posts itself are not taken
        // for the window system's confirmation.
        if (event->type() == QEvent::WindowStateChange && event->spontaneous()) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Synchronises the defaults first, so the file on disk holds everything set in memory. A missing
// or unreadable file reads as empty.
QByteArray preferencesFile(const QString& home) {
    UserDefaults::standardUserDefaults().synchronize();
    QFile file(home + "/Library/Preferences/defaults.ini");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

TEST_F(AppDelegateTest, FirstLaunchStoresStartValuesAndChecksTheVersion) {
    // Code 0 lets the id reg-42 become the stored ChannelID.
    // RefusedPushRegistrationStoresNoChannel shows that code 1011 stores no channel.
    PushKit::shared().setRegistrationForTesting(0, "reg-42");
    launch();
    EXPECT_EQ(stored("isOnline"), "NO");
    EXPECT_EQ(stored("ColorEggCount"), "0");
    EXPECT_EQ(stored("kNetStatus"), "YES");
    EXPECT_TRUE(Reachability::shared().isNotifying());
    EXPECT_EQ(PushKit::shared().registeredTypes(), 7);
    EXPECT_TRUE(PushKit::shared().isSetUp());
    EXPECT_TRUE(AnalyticsKit::isStarted());
    EXPECT_EQ(Application::shared().statusBarStyle(), Application::StatusBarStyle::LightContent);
    ASSERT_NE(delegate->window(), nullptr);
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_EQ(Application::shared().keyWindow(), delegate->window());

    // The channel is stored some time after launch, so the test waits for it rather than checking
    // at once.
    ASSERT_TRUE(ui::waitUntil([&] { return stored("ChannelID") == "reg-42"; }));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/checkUpgrade") == 1; }));
    const auto request = backend->apiRequests("Frame/checkUpgrade").first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.header("Content-Type").startsWith("application/json"));
    // The launch's version check sends type 1 and versionCode 30.
    EXPECT_EQ(request.json, (QJsonObject{{"type", 1}, {"versionCode", 30}}));
}

TEST_F(AppDelegateTest, LaunchWithoutNetworkStoresNo) {
    launch(false);
    EXPECT_TRUE(Reachability::shared().isNotifying());
    EXPECT_EQ(stored("kNetStatus"), "NO");
}

TEST_F(AppDelegateTest, RefusedPushRegistrationStoresNoChannel) {
    PushKit::shared().setRegistrationForTesting(1011, "ignored");
    launch();
    // Settling runs pending events and answers, so a late store of the channel would show here.
    settle();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("ChannelID"));
}

// The window system drives the application's life as a phone does: minimising the window
// sends the app to the background, restoring it brings it back, and every activation clears
// the badge, asks for a fix and checks the version again.
TEST_F(AppDelegateTest, TheWindowDrivesActivationAndBackground) {
    NotificationRecorder locations({"LocationResult"});
    launch();
    Application& application = Application::shared();
    // Lets real window events drive the application state, which the rounds below rely on.
    application.followWindowSystem();
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/checkUpgrade") == 1; }));
    ASSERT_TRUE(ui::waitUntil([&] { return locations.count("LocationResult") == 1; }));
    Window* window = delegate->window();
    StateEchoes echoes;
    window->windowHandle()->installEventFilter(&echoes);
    // Two rounds show the cycle repeats: each activation checks the version and reports one more
    // location result.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        application.setApplicationIconBadgeNumber(5);
        PushKit::shared().setBadge(5);
        // ColorEggCount, set to 3 here, is back to 0 once the app is in the background.
        UserDefaults::standardUserDefaults().setObject("3", "ColorEggCount");

        // Each step waits for the window system to confirm the state, as a user's would be.
        const int before = echoes.count;
        window->showMinimized();
        ASSERT_TRUE(ui::waitUntil([&] { return echoes.count == before + 1; }));
        ASSERT_TRUE(ui::waitUntil(
            [&] { return application.applicationState() == Application::State::Background; }));
        EXPECT_EQ(stored("ColorEggCount"), "0");
        EXPECT_EQ(application.applicationIconBadgeNumber(), 5) << "nothing runs in the background";

        window->showNormal();
        window->activateWindow();
        ASSERT_TRUE(ui::waitUntil([&] { return echoes.count == before + 2; }));
        ASSERT_TRUE(ui::waitUntil(
            [&] { return application.applicationState() == Application::State::Active; }));
        // Activation clears both the application badge and the push kit's badge.
        EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
        EXPECT_EQ(PushKit::shared().badge(), 0);
        ASSERT_TRUE(
            ui::waitUntil([&] { return backend->apiCount("Frame/checkUpgrade") == 1 + round; }));
        ASSERT_TRUE(ui::waitUntil([&] { return locations.count("LocationResult") == 1 + round; }));
        // The version checks made on activation show no overlay.
        EXPECT_FALSE(delegate->updateTool()->isShowHud());
    }
    settle();
    // One check at launch plus one for each of the two rounds makes 3.
    EXPECT_EQ(backend->apiCount("Frame/checkUpgrade"), 3) << "one check per activation";
}

TEST_F(AppDelegateTest, OpenUrlGoesToTheShareKit) {
    // The app id is taken during launch: it is unset again before the URL is opened, yet the
    // scheme is still accepted.
    qputenv("VANTIRO_WECHAT_APP_ID", "demo01");
    launch();
    qunsetenv("VANTIRO_WECHAT_APP_ID");
    // The accepted scheme is wx followed by the app id; a URL with any other scheme is not
    // handled.
    EXPECT_TRUE(Application::shared().openURLFromOutside(QUrl("wxdemo01://platformId=wechat")));
    EXPECT_FALSE(Application::shared().openURLFromOutside(QUrl("other://x")));
}

TEST_F(AppDelegateTest, PushAliasFollowsTheStoredUser) {
    launch();
    auto& defaults = UserDefaults::standardUserDefaults();
    // With no stored user, true leaves the alias unset. Once a user is stored, true sets the alias
    // to that user's id and false sets it to empty text.
    defaults.removeObjectForKey("userID");
    delegate->setNotikAlias(true);
    EXPECT_EQ(PushKit::shared().alias(), std::nullopt);
    defaults.setObject("777", "userID");
    delegate->setNotikAlias(true);
    EXPECT_EQ(PushKit::shared().alias(), QString("777"));
    delegate->setNotikAlias(false);
    EXPECT_EQ(PushKit::shared().alias(), QString(""));
}

TEST_F(AppDelegateTest, NetworkChangesStoreTheStateAndSignInOnlyWhenItComesBack) {
    struct Case {
        const char* name;
        QString isOnline;
        bool startReachable;
        QList<bool> changes;
        QString netStatus;
        int signIns;
    };
    // A sign-in follows only when the network comes back after being down and isOnline is YES.
    // Being reported up twice counts as no change.
    const Case cases[] = {
        {"lost", "YES", true, {false}, "NO", 0},
        {"back while signed in", "YES", false, {true}, "YES", 1},
        {"reported up twice", "YES", true, {true, true}, "YES", 0},
        {"back while signed out", "NO", false, {true}, "YES", 0},
        {"lost and back", "YES", true, {false, true}, "YES", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeSignedInUser();
        UserDefaults::standardUserDefaults().setObject(c.isOnline, "isOnline");
        backend->replyEnvelope("MobileUser/login", 0, "", 10001);
        launchAndSettle(c.startReachable);
        // Clears the log, so requests made during launch are not counted.
        backend->clearLog();
        for (bool reachable : c.changes) Reachability::shared().setReachableForTesting(reachable);
        EXPECT_EQ(stored("kNetStatus"), c.netStatus);
        // Waits only when a sign-in is expected. The settle that follows lets any extra sign-in
        // show up in the count.
        if (c.signIns > 0) {
            EXPECT_TRUE(
                ui::waitUntil([&] { return backend->apiCount("MobileUser/login") >= c.signIns; }));
        }
        settle();
        EXPECT_EQ(backend->apiCount("MobileUser/login"), c.signIns);
        // Detaches and destroys the delegate, so the next case launches a fresh one.
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, BackgroundSignInKeepsTheUserOnSuccessAndOnTransportFailure) {
    Response dropped;
    dropped.dropConnection = true;
    // An accepted envelope, a dropped connection and an HTML page: the user stays signed in after
    // each of them.
    const Response responses[] = {Response::envelope(0, "", 10001), dropped,
                                  Response::bytes("<html>", "text/html")};
    for (const Response& response : responses) {
        ui::forgetToasts();
        storeSignedInUser();
        backend->reply("MobileUser/login", response);
        launchAndSettle(false);
        ViewController* before = root();
        const int aliasCalls = PushKit::shared().aliasCalls();
        Reachability::shared().setReachableForTesting(true);
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileUser/login") > 0; }));
        const QJsonObject body = backend->lastApiBody("MobileUser/login");
        EXPECT_EQ(body.value("mobile").toString(), "13800138000");
        EXPECT_EQ(body.value("passWord").toString(), stringMD5::md5StringWithString("vantiro123"));
        // This is true only for the accepted envelope. Its success also sets the push alias, so
        // the test waits for that call.
        const bool success = response.status == 200 && !response.dropConnection &&
                             response.contentType == "application/json";
        if (success) {
            ASSERT_TRUE(ui::waitUntil([&] { return PushKit::shared().aliasCalls() > aliasCalls; }));
        }
        settle();
        EXPECT_EQ(stored("isOnline"), "YES");
        EXPECT_EQ(CredentialStore::passwordDigest(), stringMD5::md5StringWithString("vantiro123"));
        // The root controller is unchanged, so the background sign-in caused no change of screen.
        EXPECT_EQ(root(), before);
        // Only the launch's own notice of the missing network shows.
        EXPECT_TRUE(ui::toasts().isEmpty() || ui::toasts() == QStringList{"网络连接已断开"});
        if (success) {
            EXPECT_EQ(PushKit::shared().alias(), QString("10001"));
        }
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        backend->clearLog();
    }
}

// The network comes back, and the user signs out on the settings screen while the background
// sign-in is still on its way: whatever it answers then is for a sign-in that has ended. It
// neither signs the user in again (nor gives the device their push alias back) nor sends them
// to the sign-in screen, and after a restart no sign-in is tried for them.
TEST_F(AppDelegateTest, ABackgroundSignInAnsweredAfterTheUserSignedOutChangesNothing) {
    const struct Case {
        const char* name;
        Response answer;
    } cases[] = {
        {"accepted", Response::envelope(0, "", 10001)},
        {"refused", Response::envelope(1, "密码错误")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeSignedInUser();
        UserDefaults::standardUserDefaults().setObject("master", "type");
        launchAndSettle(false);
        // Holds the sign-in answer at the back end until released, so the sign-out happens while
        // that answer is pending.
        backend->holdBack("MobileUser/login", c.answer);
        Reachability::shared().setReachableForTesting(true);
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));

        ASSERT_NO_FATAL_FAILURE(signOutInSettings());
        ViewController* guide = root();
        // Signing out leaves a navigation controller, the guide, as the root.
        ASSERT_NE(qobject_cast<NavigationController*>(guide), nullptr);

        // The held answer arrives only now, after the user has signed out.
        backend->releaseHeld();
        settle();
        EXPECT_EQ(stored("isOnline"), "NO");
        EXPECT_TRUE(CredentialStore::passwordDigest().isEmpty());
        EXPECT_EQ(PushKit::shared().alias(), QString(""));
        EXPECT_EQ(root(), guide);
        // The guide stack holds a single screen, so no sign-in screen was pushed.
        EXPECT_EQ(qobject_cast<NavigationController*>(root())->viewControllers().size(), 1);
        EXPECT_TRUE(ui::toasts().isEmpty());

        // The next run starts on the guide and tries no sign-in when the network comes back.
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        backend->clearLog();
        backend->replyEnvelope("MobileUser/login", 0, "", 10001);
        launchAndSettle(false);
        // A signed-out user starts on the guide, which is a navigation controller.
        EXPECT_TRUE(root()->inherits("NavigationController"));
        Reachability::shared().setReachableForTesting(true);
        settle();
        // After the restart no sign-in is sent when the network comes back.
        EXPECT_EQ(backend->apiCount("MobileUser/login"), 0);
        EXPECT_EQ(stored("isOnline"), "NO");
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        backend->clearLog();
    }
}

TEST_F(AppDelegateTest, ThePasswordNeverReachesThePreferences) {
    storeSignedInUser("vantiro123");
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    launchAndSettle(false);
    Reachability::shared().setReachableForTesting(true);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileUser/login") == 1; }));
    settle();
    // Reads the preferences file itself, not the in-memory defaults, after the background sign-in
    // has been handled.
    const QByteArray file = preferencesFile(homePath());
    EXPECT_FALSE(file.contains("vantiro123"));
    // Neither the password, nor its digest, nor a key named userPassword may appear. The fixture
    // keeps the digest in the credential store instead.
    EXPECT_FALSE(file.contains(stringMD5::md5StringWithString("vantiro123").toUtf8()));
    EXPECT_FALSE(file.contains("userPassword"));
}
