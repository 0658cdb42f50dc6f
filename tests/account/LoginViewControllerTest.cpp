/*
 * Tests for the sign-in screen, driven from a launched app: each LoginViewControllerTest case
 * installs a fresh AppDelegate, launches, taps the guide's login button and works on the
 * LoginViewController that gets pushed, while a scripted test backend answers the login and
 * start-picture calls. The cases check request bodies, what sign-in keeps in user defaults, the
 * credential store and the push alias, the button's enabled look, failure toasts, the keyboard
 * lift, notifications that sign in or swap the root, and that server text is shown as plain text.
 * SetUp must run before launchToLogin, which fills the login pointer that every case then uses.
 * LoginKeyboardTest builds its own window and navigation controller to check the lift for each
 * screen height.
 */
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "kits/PushKit.h"
#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/CredentialStore.h"
#include "platform/NavigationController.h"
#include "platform/ShownText.h"
#include "platform/UserDefaults.h"
#include "platform/ViewAlpha.h"
#include "platform/Window.h"
#include "services/StringMD5.h"
#include "services/VTNetworkingTool.h"
#include "shell/GuiderViewController.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/ClearButton.h"
#include "support/ClockedAnimations.h"
#include "support/HostileTexts.h"
#include "support/TestImages.h"
#include "support/Toasts.h"

using backend::Request;
using backend::Response;

namespace {
// Returns the string the standard defaults hold for key; the cases use it to check what sign-in
// stored or left cleared.
QString stored(const QString& key) {
    return UserDefaults::standardUserDefaults().stringForKey(key);
}

// The colour the button is painted with, at a point inside its rounded corners.
QColor buttonColor(QPushButton* button) {
    // Grabs the button's own rendering, so the colour is what is actually painted rather than a
    // palette value; x is the horizontal middle, away from the corners.
    return button->grab().toImage().pixelColor(button->width() / 2, 4);
}

// The cases read the valid state from this attribute: a button that lets mouse events pass through
// counts as not tappable.
bool takesTaps(QPushButton* button) {
    return !button->testAttribute(Qt::WA_TransparentForMouseEvents);
}
}  // namespace

// The app launched on the guide, with the sign-in screen opened from it.
class LoginViewControllerTest : public AppTest {
protected:
    // Reachability is forced on before the delegate exists, so the screen sees the network as
    // reachable. Launch is left to launchToLogin, so a case can change defaults before launching.
    void SetUp() override {
        AppTest::SetUp();
        Reachability::shared().setReachableForTesting(true);
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
    }

    // Reaches the sign-in screen the way a user does: the root must be a navigation controller
    // with the guide on top, and tapping the guide's login button must push a LoginViewController.
    // Each step is an ASSERT, so callers wrap this in ASSERT_NO_FATAL_FAILURE to stop the case
    // when any step fails.
    void launchToLogin() {
        Application::shared().launch();
        auto* navigation = qobject_cast<NavigationController*>(root());
        ASSERT_NE(navigation, nullptr);
        auto* guide = qobject_cast<GuiderViewController*>(navigation->topViewController());
        ASSERT_NE(guide, nullptr);
        ui::tap(guide->nibLoginButton());
        login = qobject_cast<LoginViewController*>(navigation->topViewController());
        ASSERT_NE(login, nullptr);
    }

    // The delegate is detached from the shared application before it is destroyed, so the
    // application never keeps a pointer to a deleted delegate.
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        AppTest::TearDown();
    }

    ViewController* root() const { return delegate->window()->rootViewController(); }
    // Signed in here means the window's root has been swapped from the navigation controller to
    // the tab bar controller.
    bool onTabBar() const { return qobject_cast<VTTabbarController*>(root()) != nullptr; }

    // Both fields are cleared first, so text from an earlier case never runs into the new value.
    // The values are then typed rather than set directly.
    void fill(const QString& mobile, const QString& password) {
        login->phoneNum()->clear();
        login->passWord()->clear();
        ui::type(login->phoneNum(), mobile);
        ui::type(login->passWord(), password);
    }

    std::unique_ptr<AppDelegate> delegate;
    // QPointer goes null if the screen is deleted, which is why waits test login before
    // dereferencing it.
    QPointer<LoginViewController> login;
};

TEST_F(LoginViewControllerTest, OnlyTheFieldBeingEditedShowsItsClearButton) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    expectClearButtonOnlyWhileEditing(login->phoneNum(), "13800138000", login->passWord(),
                                      "vantiro123");
}

TEST_F(LoginViewControllerTest, SignsInKeepsTheStateShowsTheStartPictureAndInstallsTheTabBar) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    // A stored push channel and no stored location: the login body must carry the channel, and
    // empty strings for latitude and longitude.
    UserDefaults::standardUserDefaults().setObject("push-7", "ChannelID");
    UserDefaults::standardUserDefaults().removeObjectForKey("Latitude");
    UserDefaults::standardUserDefaults().removeObjectForKey("Longitude");
    EXPECT_EQ(login->customNavBar()->titleLabel()->text(), "登录");
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    const QString picture = backend->baseUrl() + "images/start.png";
    backend->route("/images/start.png",
                   [](const Request&) { return testImages::pngResponse(Qt::blue); });
    // The start-picture answer is delayed 300 ms, so the launch picture can be seen covering the
    // window before the tab bar replaces the root.
    Response startImage = Response::envelope(0, "", picture);
    startImage.delayMs = 300;
    backend->reply("Frame/getAppStartImag", startImage);

    fill("13800138000", "vantiro123");
    ui::tapOnWindow(login->loginButton());
    // The launch picture covers the whole window while the start picture is asked for.
    ASSERT_TRUE(ui::waitUntil([&] { return login && login->defaultImgView(); }));
    // While the start picture is still pending, isOnline is already YES and the tab bar is not yet
    // installed. The wait that follows lets the delayed answer finish.
    EXPECT_EQ(ui::frameInWindow(login->defaultImgView()), delegate->window()->rect());
    EXPECT_EQ(login->placeHolderImg(), "启动页_6S");
    EXPECT_EQ(stored("isOnline"), "YES");
    EXPECT_FALSE(onTabBar());
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));

    // The password is sent only as its MD5 digest. Comparing the serialized JSON of the whole body
    // also fails on any extra or missing key.
    const QString digest = stringMD5::md5StringWithString("vantiro123");
    const QJsonObject body = backend->lastApiBody("MobileUser/login");
    EXPECT_EQ(QJsonDocument(body).toJson(), QJsonDocument(QJsonObject{{"mobile", "13800138000"},
                                                                      {"passWord", digest},
                                                                      {"channelID", "push-7"},
                                                                      {"latitude", ""},
                                                                      {"longitude", ""}})
                                                .toJson());
    // The user id from the login answer (10001) becomes the start-picture request's userId, the
    // stored userID and, as a string, the push alias.
    EXPECT_EQ(backend->lastApiBody("Frame/getAppStartImag"), (QJsonObject{{"userId", 10001}}));
    EXPECT_EQ(stored("userID"), "10001");
    EXPECT_EQ(stored("userAccount"), "13800138000");
    EXPECT_EQ(CredentialStore::passwordDigest(), digest);
    EXPECT_EQ(PushKit::shared().alias(), QString("10001"));

    // Defaults are flushed to disk, then the preferences file is read to show that neither the
    // plain password nor its digest was written there; the digest is kept only in the credential
    // store.
    UserDefaults::standardUserDefaults().synchronize();
    QFile preferences(homePath() + "/Library/Preferences/defaults.ini");
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const QByteArray text = preferences.readAll();
    EXPECT_FALSE(text.contains("vantiro123"));
    EXPECT_FALSE(text.contains(digest.toUtf8()));
}

// Typed on the keyboard, the sign-in lifts the form; accepted, the form slides down under the
// start picture, which covers the whole screen meanwhile: nothing of the sign-in screen shows
// or takes a tap, and the back arrow's place leads nowhere but to the tab bar.
TEST_F(LoginViewControllerTest, TheStartPictureCoversTheScreenWhileTheLiftedFormSlidesDown) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    backend->replyEnvelope("Frame/getAppStartImag", 0, "", "");
    // ClockedAnimations lets the test step animation time by hand, so positions can be checked at
    // fixed instants.
    ClockedAnimations animations;
    const std::pair<QLineEdit*, QString> typed[] = {{login->phoneNum(), "13800138000"},
                                                    {login->passWord(), "vantiro123"}};
    // Tapping each field and advancing 1000 ms lets the lift finish; selectAll makes the typed
    // keys replace any text already in the field.
    for (const auto& field : typed) {
        ui::tapOnWindow(field.first);
        animations.advanceBy(1000);
        field.first->selectAll();
        QTest::keyClicks(field.first, field.second);
    }
    ASSERT_LT(ui::frameInWindow(login->view()).y(), 0) << "the keyboard lifts the form";
    ui::tapOnWindow(login->loginButton());
    ASSERT_TRUE(ui::waitUntil([&] { return login && login->defaultImgView(); }));

    Window* window = delegate->window();
    // At 0, 100 and 1000 ms into the slide-down, the start picture must fill the window and be the
    // widget under the back arrow's centre, so a tap there lands on the picture, and the login
    // button must not be tappable.
    for (const int ms : {0, 100, 1000}) {
        SCOPED_TRACE(ms);
        animations.advanceBy(ms);
        const QPoint arrow = ui::frameInWindow(login->customNavBar()->backButton()).center();
        EXPECT_EQ(ui::frameInWindow(login->defaultImgView()), window->rect());
        EXPECT_EQ(login->view()->childAt(login->view()->mapFrom(window, arrow)),
                  login->defaultImgView());
        EXPECT_FALSE(ui::isTappable(login->loginButton()));
    }
    EXPECT_EQ(ui::frameInWindow(login->view()).y(), 0) << "the form is down";
    // A tap where the back arrow sits must not return to the guide. Each poll advances 100 ms,
    // which moves the start picture's pause along until the tab bar becomes the root.
    ui::tapInWindow(window, ui::frameInWindow(login->customNavBar()->backButton()).center());
    // The start picture's pause runs once its address has come.
    ASSERT_TRUE(ui::waitUntil([&] {
        animations.advanceBy(100);
        return onTabBar();
    }));
    EXPECT_EQ(stored("isOnline"), "YES");
}

TEST_F(LoginViewControllerTest, ButtonFollowsTheTypedNumberAndPassword) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    struct Case {
        const char* name;
        QString mobile;
        QString password;
        bool valid;
    };
    // Only the first case is valid: eleven digits beginning 13 with a non-empty password, and one
    // character is enough. One digit short, blanks, a letter or a leading 12 each grey the button.
    const Case cases[] = {
        {"valid", "13800138000", "x", true},
        {"no password", "13800138000", "", false},
        {"short number", "1380013800", "secret", false},
        {"number with blanks", "138 0013 8000", "secret", false},
        {"letters", "1380013800a", "secret", false},
        {"wrong prefix", "12800138000", "secret", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.mobile, c.password);
        EXPECT_EQ(takesTaps(login->loginButton()), c.valid);
        EXPECT_EQ(buttonColor(login->loginButton()), QColor(c.valid ? "#FF7403" : "#cecece"));
        // The button is tapped even in invalid cases; for those the login request count must not
        // rise.
        const int before = backend->apiCount("MobileUser/login");
        ui::tapOnWindow(login->loginButton());
        ui::waitForRequestsToFinish();
        if (!c.valid) {
            EXPECT_EQ(backend->apiCount("MobileUser/login"), before);
        }
    }

    // Deleting the last password character greys the button again.
    fill("13800138000", "a");
    ASSERT_TRUE(takesTaps(login->loginButton()));
    // Focus makes Backspace reach the field. Emptying the password must disable the button at
    // once, without another fill.
    login->passWord()->setFocus();
    QTest::keyClick(login->passWord(), Qt::Key_Backspace);
    EXPECT_FALSE(takesTaps(login->loginButton()));
}

TEST_F(LoginViewControllerTest, FailuresShowWhyClearTheAliasAndKeepTheForm) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    struct Case {
        const char* name;
        Response answer;
        QString toast;
    };
    // A dropped connection stands for a transport failure.
    Response dropped;
    dropped.dropConnection = true;
    // Refusals show the server's own message, whether its code comes as a number or as text. A
    // dropped connection and a success without a user id both show the generic network message.
    const Case cases[] = {
        {"refused", Response::envelope(1, "手机号或密码错误"), "手机号或密码错误"},
        {"refused as text code", Response::envelope("7", "账号已冻结"), "账号已冻结"},
        {"transport", dropped, "登录失败，请检查网络后重试"},
        {"no user id", Response::envelope(0, "", QJsonValue()), "登录失败，请检查网络后重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        // A stale value is given to PushKit first, so the empty alias afterwards shows that the
        // failed sign-in cleared it.
        PushKit::shared().setTags(std::nullopt, QString("stale"));
        backend->reply("MobileUser/login", c.answer);
        fill("13800138000", "wrong1");
        const int before = backend->apiCount("MobileUser/login");
        ui::tapOnWindow(login->loginButton());
        // Waits for the request to be counted and for all requests to settle before checking the
        // effects.
        ASSERT_TRUE(ui::waitUntil([&] {
            return backend->apiCount("MobileUser/login") > before && ui::waitForRequestsToFinish();
        }));
        EXPECT_TRUE(ui::toasts().contains(c.toast));
        EXPECT_EQ(PushKit::shared().alias(), QString(""));
        EXPECT_FALSE(onTabBar());
        EXPECT_NE(stored("isOnline"), "YES");
        EXPECT_TRUE(stored("userID").isEmpty());
        EXPECT_TRUE(CredentialStore::passwordDigest().isEmpty());
        // The form keeps both typed values, and no launch picture is created.
        EXPECT_EQ(login->phoneNum()->text(), "13800138000");
        EXPECT_EQ(login->passWord()->text(), "wrong1");
        EXPECT_EQ(login->defaultImgView(), nullptr);
    }
}

TEST_F(LoginViewControllerTest, AnyStartPictureFailureStillReachesTheTabBar) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    Response dropped;
    dropped.dropConnection = true;
    // Four failing start-picture answers: no address, an object in place of the address, a refusal
    // code carrying an address, and a dropped connection. Each must still end on the tab bar.
    const Response answers[] = {
        Response::envelope(0, "", QJsonValue()),
        Response::envelope(0, "", QJsonObject{{"url", "x"}}),
        Response::envelope(3, "没有启动图", "http://127.0.0.1:1/x.png"),
        dropped,
    };
    for (const Response& answer : answers) {
        // The user id comes as the string "123" and is stored as it is.
        backend->replyEnvelope("MobileUser/login", 0, "", "123");
        backend->reply("Frame/getAppStartImag", answer);
        fill("13800138000", "vantiro123");
        ui::tapOnWindow(login->loginButton());
        ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
        EXPECT_EQ(stored("userID"), "123");
        // Back to a fresh sign-in screen for the next answer.
        Application::shared().setDelegate(nullptr);
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        // The previous sign-in stored isOnline YES. It is set back to NO before the relaunch,
        // since launchToLogin needs the guide on top.
        UserDefaults::standardUserDefaults().setObject("NO", "isOnline");
        ASSERT_NO_FATAL_FAILURE(launchToLogin());
        // The new screen prefills the last account but not the password, so the button starts
        // disabled.
        EXPECT_EQ(login->phoneNum()->text(), "13800138000") << "the number is prefilled";
        EXPECT_TRUE(login->passWord()->text().isEmpty());
        EXPECT_FALSE(takesTaps(login->loginButton()));
    }
}

TEST_F(LoginViewControllerTest, ResetPasswordSignsInAtOnceWithTheOverlay) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    fill("13900000000", "old");
    // The notification carries a new account and password. The screen puts both over the typed
    // values and signs in at once with the HUD shown, with no tap on the button.
    NotificationCenter::defaultCenter().post(
        "PassWordChangeSuccess", QVariantMap{{"account", "13800138000"}, {"password", "newpass1"}});
    EXPECT_EQ(login->phoneNum()->text(), "13800138000");
    EXPECT_EQ(login->passWord()->text(), "newpass1");
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 1);
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
    // Both the login body and the credential store hold the digest of the new password, not of the
    // old one typed before.
    EXPECT_EQ(backend->lastApiBody("MobileUser/login").value("passWord").toString(),
              stringMD5::md5StringWithString("newpass1"));
    EXPECT_EQ(CredentialStore::passwordDigest(), stringMD5::md5StringWithString("newpass1"));
}

TEST_F(LoginViewControllerTest, ChangeRootInstallsTheTabBarOnce) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    // ChangeRoot installs the tab bar synchronously. A second post must leave the same controller
    // as root instead of building another.
    NotificationCenter::defaultCenter().post("ChangeRoot");
    ASSERT_TRUE(onTabBar());
    ViewController* tabBar = root();
    NotificationCenter::defaultCenter().post("ChangeRoot");
    EXPECT_EQ(root(), tabBar);
}

TEST_F(LoginViewControllerTest, PasswordToggleAndBackButton) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    fill("13800138000", "secret");
    EXPECT_EQ(login->passWord()->echoMode(), QLineEdit::Password);
    ui::tapOnWindow(login->checkPW());
    EXPECT_EQ(login->passWord()->echoMode(), QLineEdit::Normal);
    ui::tapOnWindow(login->checkPW());
    EXPECT_EQ(login->passWord()->echoMode(), QLineEdit::Password);

    auto* navigation = qobject_cast<NavigationController*>(root());
    // The back tap area, found by its object name, pops the sign-in screen and leaves the guide as
    // the only controller.
    ui::tapOnWindow(ui::findByName<QPushButton>(login->customNavBar(), "backTapArea"));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_TRUE(qobject_cast<GuiderViewController*>(navigation->topViewController()));
}

// Leaving the sign-in screen while the keyboard lifts it, for the forgotten password, and
// coming back: the screen is down again with its bar on top, not over the logo.
TEST_F(LoginViewControllerTest, BackFromTheForgottenPasswordTheBarIsOnTopAndTheFormDown) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    auto* navigation = qobject_cast<NavigationController*>(root());
    // The logo's frame is taken before any lift, as the position the screen must come back to.
    const QRect logo = ui::frameInWindow(login->logoView());
    ui::tapOnWindow(login->passWord());
    ASSERT_LT(ui::frameInWindow(login->view()).y(), 0) << "the keyboard lifts the form";
    // Forgot-password is opened while the form is lifted; its screen is a RootViewController with
    // its own bar and back tap area.
    ui::tapOnWindow(login->forgetPW());
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() != login; }));
    auto* forget = qobject_cast<RootViewController*>(navigation->topViewController());
    ASSERT_NE(forget, nullptr);
    ui::tapOnWindow(ui::findByName<QPushButton>(forget->customNavBar(), "backTapArea"));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == login; }));

    // Back on the sign-in screen, the lift is undone, and the bar sits at the window top and ends
    // above the logo.
    EXPECT_EQ(ui::frameInWindow(login->view()).y(), 0);
    EXPECT_EQ(ui::frameInWindow(login->customNavBar()).y(), 0);
    EXPECT_EQ(ui::frameInWindow(login->logoView()), logo);
    EXPECT_LE(ui::frameInWindow(login->customNavBar()).bottom(), logo.top());
}

class LoginKeyboardTest : public AppTest {};

TEST_F(LoginKeyboardTest, EditingLiftsTheFormAboveTheKeyboardByScreenHeight) {
    struct Case {
        QSize size;
        int lift;
    };
    // 480: the password field (y 316) clears the keyboard; taller: the button (y 424).
    const Case cases[] = {
        {QSize(320, 480), 316 + 42 - (480 - 216 - 35)},
        {QSize(375, 667), 424 + 42 - (667 - 216 - 35)},
        {QSize(414, 736), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.height());
        // Each size gets its own window, with a hidden-bar navigation controller over a plain
        // root, so the sign-in screen is pushed without the app delegate.
        Window* window = makeWindow(c.size);
        auto* navigation = new NavigationController(new ViewController());
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto* login = new LoginViewController();
        navigation->pushViewController(login, false);
        ui::processEvents();
        // The field and button positions are the same at every height, and the expected lifts rely
        // on that.
        EXPECT_EQ(login->passWord()->geometry().y(), 316);
        EXPECT_EQ(login->loginButton()->geometry().y(), 424);

        ui::tap(login->phoneNum());
        EXPECT_EQ(ui::frameInWindow(login->view()).y(), -c.lift);
        EXPECT_EQ(ui::frameInWindow(login->customNavBar()).y(), 0) << "the bar stays on top";
        // A tap on empty form area at (5, 200) ends editing: the form drops back to 0 and the
        // field loses focus.
        ui::tapAt(login->view(), QPoint(5, 200));
        EXPECT_EQ(ui::frameInWindow(login->view()).y(), 0);
        EXPECT_FALSE(login->phoneNum()->hasFocus());
    }
}

TEST_F(LoginViewControllerTest, ARefusalsTextIsShownAsItIsNeverAsMarkup) {
    ASSERT_NO_FATAL_FAILURE(launchToLogin());
    // reads is bound to the backend. Each hostile text is used as a refusal message, and anyRead
    // must stay false after the toast shows it.
    hostile::Reads reads(*backend);
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        backend->reply("MobileUser/login", Response::envelope(1, c.text));
        fill("13800138000", "wrong1");
        const int before = backend->apiCount("MobileUser/login");
        ui::tapOnWindow(login->loginButton());
        // The toast shows the message cut to ShownText::kToastCharacters, so the expected label is
        // cut the same way.
        const QString shown = ShownText::cut(c.text, ShownText::kToastCharacters);
        ASSERT_TRUE(ui::waitUntil([&] {
            return backend->apiCount("MobileUser/login") > before &&
                   hostile::showsLabel(delegate->window(), shown);
        }));
        hostile::expectShownAsText(delegate->window(), shown);
        EXPECT_FALSE(reads.anyRead());
        EXPECT_FALSE(onTabBar());
        // The next case's toast stands alone.
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toastsOnScreen().isEmpty(); }));
    }
}
