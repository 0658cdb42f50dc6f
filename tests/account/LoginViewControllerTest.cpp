#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "account/LoginViewController.h"
#include "kits/PushKit.h"
#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/CredentialStore.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "services/StringMD5.h"
#include "shell/AppDelegate.h"
#include "shell/GuiderViewController.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"

using backend::Response;

// The app launched on the guide, with the sign-in screen opened from it.
class LoginViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Reachability::shared().setReachableForTesting(true);
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
        auto* navigation = qobject_cast<NavigationController*>(root());
        ASSERT_NE(navigation, nullptr);
        auto* guide = qobject_cast<GuiderViewController*>(navigation->topViewController());
        ASSERT_NE(guide, nullptr);
        ui::tap(guide->nibLoginButton());
        login = qobject_cast<LoginViewController*>(navigation->topViewController());
        ASSERT_NE(login, nullptr);
    }

    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        AppTest::TearDown();
    }

    ViewController* root() const { return delegate->window()->rootViewController(); }
    bool onTabBar() const { return qobject_cast<VTTabbarController*>(root()) != nullptr; }

    void signIn(const QString& mobile, const QString& password) {
        ui::type(login->mobileField(), mobile);
        ui::type(login->passwordField(), password);
        ui::tap(login->loginButton());
    }

    static QString stored(const QString& key) {
        return UserDefaults::standardUserDefaults().stringForKey(key);
    }

    std::unique_ptr<AppDelegate> delegate;
    QPointer<LoginViewController> login;
};

TEST_F(LoginViewControllerTest, SignsInKeepsTheStateAndInstallsTheTabBar) {
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    signIn("13800138000", "vantiro123");
    EXPECT_FALSE(login->loginButton()->isEnabled());
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));

    const QString digest = stringMD5::md5StringWithString("vantiro123");
    const QJsonObject body = backend->lastApiBody("MobileUser/login");
    EXPECT_EQ(body.value("mobile").toString(), "13800138000");
    EXPECT_EQ(body.value("passWord").toString(), digest);
    EXPECT_EQ(body.value("channelID").toString(), stored("ChannelID"));
    EXPECT_EQ(body.value("latitude").toString(), stored("Latitude"));
    EXPECT_EQ(body.value("longitude").toString(), stored("Longitude"));
    EXPECT_EQ(stored("userID"), "10001");
    EXPECT_EQ(stored("userAccount"), "13800138000");
    EXPECT_EQ(stored("isOnline"), "YES");
    EXPECT_EQ(CredentialStore::passwordDigest(), digest);
    EXPECT_EQ(PushKit::shared().alias(), QString("10001"));

    UserDefaults::standardUserDefaults().synchronize();
    QFile preferences(homePath() + "/Library/Preferences/defaults.ini");
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const QByteArray text = preferences.readAll();
    EXPECT_FALSE(text.contains("vantiro123"));
    EXPECT_FALSE(text.contains(digest.toUtf8()));
}

TEST_F(LoginViewControllerTest, FailuresShowWhyAndLetTheUserTryAgain) {
    struct Case {
        const char* name;
        Response answer;
        QString netStatus;
        QString toast;
    };
    Response dropped;
    dropped.dropConnection = true;
    const Case cases[] = {
        {"refused", Response::envelope(1, "手机号或密码错误"), "YES", "手机号或密码错误"},
        {"transport", dropped, "YES", "连接失败"},
        {"transport offline", dropped, "NO", "网络连接已断开"},
        {"odd answer", Response::json({{"retCode", QJsonValue()}}), "YES", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->reply("MobileUser/login", c.answer);
        UserDefaults::standardUserDefaults().setObject(c.netStatus, "kNetStatus");
        const int before = backend->apiCount("MobileUser/login");
        login->mobileField()->clear();
        login->passwordField()->clear();
        signIn("13800138000", "wrong");
        ASSERT_TRUE(ui::waitUntil([&] { return login->loginButton()->isEnabled(); }));
        EXPECT_GT(backend->apiCount("MobileUser/login"), before);
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::toasts().contains(c.toast));
        }
        EXPECT_FALSE(onTabBar());
        EXPECT_EQ(stored("isOnline"), "NO");
        EXPECT_TRUE(CredentialStore::passwordDigest().isEmpty());
    }
}

TEST_F(LoginViewControllerTest, EmptyFieldsSendNothing) {
    signIn("", "vantiro123");
    EXPECT_TRUE(ui::toasts().contains("请输入手机号"));
    login->mobileField()->setText("13800138000");
    login->passwordField()->clear();
    ui::tap(login->loginButton());
    EXPECT_TRUE(ui::toasts().contains("请输入密码"));
    EXPECT_EQ(backend->apiCount("MobileUser/login"), 0);
}

TEST_F(LoginViewControllerTest, ChangeRootInstallsTheTabBarOnce) {
    NotificationCenter::defaultCenter().post("ChangeRoot");
    ASSERT_TRUE(onTabBar());
    ViewController* tabBar = root();
    NotificationCenter::defaultCenter().post("ChangeRoot");
    EXPECT_EQ(root(), tabBar);
}

TEST_F(LoginViewControllerTest, BackButtonReturnsToTheGuide) {
    auto* navigation = qobject_cast<NavigationController*>(root());
    login->customNavBar()->backClick();
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_TRUE(qobject_cast<GuiderViewController*>(navigation->topViewController()));
}
