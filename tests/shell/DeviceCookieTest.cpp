#include <QJsonDocument>
#include <QLineEdit>
#include <QRegularExpression>

#include "account/ForgetPWViewController.h"
#include "account/LoginViewController.h"
#include "app/ScreenRegistry.h"
#include "devserver/DevCodeProofs.h"
#include "devserver/DevDevices.h"
#include "devserver/DevUsers.h"
#include "platform/ApiCookieJar.h"
#include "platform/Singletons.h"
#include "registration/RegistViewController.h"
#include "registration/RoleChooseViewController.h"
#include "services/VTLoginTool.h"
#include "shell/AppDelegateFixture.h"
#include "shell/GuiderViewController.h"
#include "shell/VTTabbarController.h"
#include "support/DemoWorld.h"

// The app against the dev back end's demo world while strangers guess the user's password
// from ever new addresses, which makes the back end hold up every client that never signed in
// to the number.
class DeviceCookieTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        demoWorld::serve(devServer, *backend, homePath());
        UserDefaults::standardUserDefaults().setObject("master", "type");
    }

    // An API request to the demo world from the address, without cookies.
    QJsonObject ask(const QByteArray& address, const QString& path, const QJsonObject& body) {
        return QJsonDocument::fromJson(
                   demoWorld::Client{address, {}}.send(devServer, path, body).body)
            .object();
    }

    // Twenty wrong passwords for the number, each from a new address.
    void strangersGuess(const QString& mobile) {
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(ask("127.0.5." + QByteArray::number(i + 1), "/API/MobileUser/login",
                          {{"mobile", mobile}, {"passWord", stringMD5::md5StringWithString("x")}})
                          .value("retMsg"),
                      "手机号或密码错误");
    }

    // The code the demo world texted to the number last.
    QString textedCode(const QString& mobile) {
        backend::Request sms;
        sms.method = "GET";
        sms.path = "/dev/sms";
        const QString texted = QString::fromUtf8(devServer.answer(sms).body);
        QString code;
        for (const QRegularExpressionMatch& match :
             QRegularExpression(QString("code for %1: (\\d{6})").arg(mobile)).globalMatch(texted))
            code = match.captured(1);
        return code;
    }

    // A new account of the number in the demo world, as signed in on an earlier run.
    void storeNewSignedInUser(const QString& mobile, const QString& password) {
        demoWorld::Client phone{"127.0.6.1", {}};
        phone.api(devServer, "Frame/SendMessage", {{"mobiles", mobile}, {"flag", "REG"}});
        ASSERT_EQ(phone
                      .api(devServer, "Frame/CheckRegCode",
                           {{"mobile", mobile}, {"regcode", textedCode(mobile)}})
                      .value("retCode"),
                  "0");
        const QString digest = stringMD5::md5StringWithString(password);
        const qint64 userId =
            phone.api(devServer, "User/registerUser", {{"mobile", mobile}, {"passWord", digest}})
                .value("retObj")
                .toInteger();
        ASSERT_GT(userId, 0);
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("YES", "isOnline");
        defaults.setObject(mobile, "userAccount");
        defaults.setObject(QString::number(userId), "userID");
        defaults.synchronize();
        CredentialStore::setPasswordDigest(digest);
    }

    // An account of the demo world with its role chosen, as a worker.
    void storeAccount(qint64 userId, const QString& mobile, const QString& password) {
        const QString dataDir = homePath() + "/devserver";
        QJsonArray users = DevUsers::load(dataDir);
        DevUsers::put(users, QJsonObject{{"userId", userId},
                                         {"mobile", mobile},
                                         {"passWord", DevUsers::md5(password)},
                                         {"nickName", mobile.right(4)},
                                         {"type", "master"}});
        ASSERT_TRUE(DevUsers::save(dataDir, users));
    }

    // The sign-in screen opened from the guide at the root, as the guide's "直接登录" opens it.
    LoginViewController* openSignIn() {
        auto* guideStack = qobject_cast<NavigationController*>(root());
        if (!guideStack) return nullptr;
        if (auto* guide = qobject_cast<GuiderViewController*>(guideStack->topViewController()))
            ui::tapOnWindow(guide->nibLoginButton());
        return qobject_cast<LoginViewController*>(guideStack->topViewController());
    }

    // Types the number and the password on the sign-in screen and taps "登录"; once the
    // sign-in is answered, the toast it brought or the tab bar shows (the toasts shown before
    // the tap are forgotten).
    void signInWith(LoginViewController* login, const QString& mobile, const QString& password) {
        ui::forgetToasts();
        login->phoneNum()->clear();
        ui::type(login->phoneNum(), mobile);
        login->passWord()->clear();
        ui::type(login->passWord(), password);
        const int before = backend->apiCount("MobileUser/login");
        ui::tapOnWindow(login->loginButton());
        EXPECT_TRUE(ui::waitUntil([&] {
            return backend->apiCount("MobileUser/login") > before &&
                   (!ui::toasts().isEmpty() || onTheTabBar());
        }));
    }

    // Types the text into the step `index` of a road's screens (Screen: the forgotten
    // password's or the registration's) once it is on top of the stack, and taps its button.
    template <class Screen>
    void answerStep(NavigationController* stack, qint64 index, const QString& text) {
        Screen* screen = nullptr;
        ASSERT_TRUE(ui::waitUntil([&] {
            screen = qobject_cast<Screen*>(stack->topViewController());
            return screen && screen->currentStepIndex() == index;
        })) << index;
        QLineEdit* field = screen->inputView()->textField();
        ui::tap(field);
        ui::type(field, text);
        ui::tapOnWindow(screen->sureButton());
        ASSERT_TRUE(ui::waitForRequestsToFinish());
    }

    // A road's number step, and then its code step with the code the demo world texted.
    template <class Screen>
    void answerNumberAndCode(NavigationController* stack, const QString& mobile) {
        const int texted = backend->apiCount("Frame/SendMessage");
        ASSERT_NO_FATAL_FAILURE(answerStep<Screen>(stack, 0, mobile));
        ASSERT_TRUE(ui::waitUntil([&] {
            return backend->apiCount("Frame/SendMessage") > texted && ui::waitForRequestsToFinish();
        }));
        ASSERT_NO_FATAL_FAILURE(answerStep<Screen>(stack, 1, textedCode(mobile)));
    }

    // "忘记密码?" on the sign-in screen: the number, the code the demo world texted for it, the
    // new password, and then the notice's "进入Tavik市场".
    void resetPassword(LoginViewController* login, const QString& mobile, const QString& password) {
        NavigationController* stack = login->navigationController();
        ui::tapOnWindow(login->forgetPW());
        ASSERT_NO_FATAL_FAILURE(answerNumberAndCode<ForgetPWViewController>(stack, mobile));
        ASSERT_NO_FATAL_FAILURE(answerStep<ForgetPWViewController>(stack, 2, password));
        ASSERT_TRUE(ui::waitUntil(
            [&] { return ui::findByText(delegate->window(), "进入Tavik市场") != nullptr; }));
        ui::forgetToasts();
        ui::tapOnWindow(ui::findByText(delegate->window(), "进入Tavik市场"));
    }

    bool onTheTabBar() const { return qobject_cast<VTTabbarController*>(root()) != nullptr; }

    QByteArray cookiesForTheBackEnd() const {
        return ApiCookieJar::instance()->headerFor(QUrl(backend->apiBaseUrl()));
    }
    bool holdsASession() const {
        return cookiesForTheBackEnd().contains(QByteArray(DevSessions::kCookieName) + "=");
    }
    bool holdsTheDeviceCookie() const {
        return cookiesForTheBackEnd().contains(QByteArray(DevDevices::kCookieName) + "=");
    }

    backend::Server devServer;
};

// The device cookie the sign-in hands over stays through signing out and a restart of the app:
// while strangers guess, the user who signs in again on the sign-in screen gets in at once.
TEST_F(DeviceCookieTest, TheDeviceCookieOutlivesSigningOutAndRestartsAndStrangersHoldItUpNoMore) {
    storeSignedInUser();
    launchAndSettle(true);
    ASSERT_TRUE(qobject_cast<VTTabbarController*>(root()));
    ASSERT_TRUE(holdsTheDeviceCookie());

    ASSERT_NO_FATAL_FAILURE(signOutInSettings());
    ASSERT_TRUE(ui::waitUntil([&] { return !qobject_cast<VTTabbarController*>(root()); }));
    EXPECT_FALSE(holdsASession());
    EXPECT_TRUE(holdsTheDeviceCookie()) << "signing out keeps it";

    // The app ends and starts again.
    Application::shared().setDelegate(nullptr);
    delegate.reset();
    UserDefaults::standardUserDefaults().synchronize();
    Singletons::resetAll();
    ScreenRegistry::registerScreens();
    EXPECT_TRUE(holdsTheDeviceCookie()) << "a restart keeps it";

    strangersGuess("13800138000");
    ui::forgetToasts();
    launchAndSettle(true);
    auto* guideStack = qobject_cast<NavigationController*>(root());
    ASSERT_NE(guideStack, nullptr);
    if (auto* guide = qobject_cast<GuiderViewController*>(guideStack->topViewController()))
        ui::tap(guide->nibLoginButton());
    auto* login = qobject_cast<LoginViewController*>(guideStack->topViewController());
    ASSERT_NE(login, nullptr);
    // The number is filled in from the last sign-in.
    EXPECT_EQ(login->phoneNum()->text(), "13800138000");
    ui::type(login->passWord(), "vantiro123");
    ui::tap(login->loginButton());
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }, 15000))
        << ui::toasts().join(' ').toStdString();
    EXPECT_TRUE(holdsASession());
    EXPECT_FALSE(ui::toasts().contains("密码错误次数过多，请稍后再试"));
}

// A start on a device that never signed in to the number while strangers guess: the back end
// asks the stored sign-in to wait. That is no refusal of the password: the user stays signed
// in, on the main screens, and the sign-in goes again until it gets through.
TEST_F(DeviceCookieTest, AWaitAskedOfTheStartsSignInKeepsTheUserSignedIn) {
    const struct Case {
        const char* name;
        const char* mobile;
        bool networkAtLaunch;
    } cases[] = {
        {"the launch screen's sign-in", "13900000601", true},
        {"the sign-in when the network comes back", "13900000602", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(storeNewSignedInUser(c.mobile, "secret601"));
        ASSERT_NO_FATAL_FAILURE(strangersGuess(c.mobile));
        const int before = backend->apiCount("MobileUser/login");
        launch(c.networkAtLaunch);
        if (!c.networkAtLaunch) {
            ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
            Reachability::shared().setReachableForTesting(true);
        }
        ASSERT_TRUE(ui::waitUntil([&] {
            const QList<backend::Request> sent = backend->apiRequests("MobileUser/login");
            return sent.size() > before && !VTLoginTool::shareLoginTool()->isSigningIn();
        }));
        settle();
        EXPECT_TRUE(qobject_cast<VTTabbarController*>(root())) << "not the guide";
        EXPECT_EQ(stored("isOnline"), "YES");
        EXPECT_FALSE(CredentialStore::passwordDigest().isEmpty());
        // Once the number's wait is over the sign-in gets through.
        EXPECT_TRUE(ui::waitUntil([&] { return holdsASession(); }, 60000));
        EXPECT_TRUE(qobject_cast<VTTabbarController*>(root()));
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        ApiCookieJar::instance()->clear();
    }
}

// Five wrong passwords typed on the sign-in screen hold up the device's next try of the
// number. A reset by the texted code proves the number's owner: the app signs in with the new
// password at once, on a device new to the number and on one that signed in to it before.
TEST_F(DeviceCookieTest, AResetAfterWrongPasswordsSignsInAtOnce) {
    // A number of this run alone: the back end counts wrong passwords for as long as the
    // process lives.
    static int run = 0;
    const QString mobile = QString("1370001%1").arg(++run, 4, 10, QChar('0'));
    ASSERT_NO_FATAL_FAILURE(storeAccount(10002, mobile, "vantiro123"));
    const QString wait = "密码错误次数过多，请稍后再试";
    const struct Case {
        const char* name;
        const char* newPassword;
    } cases[] = {
        {"a device new to the number", "newpass88"},
        {"a device that signed in to it before", "newpass99"},
    };
    QString password = "vantiro123";
    launchAndSettle(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginViewController* login = openSignIn();
        ASSERT_NE(login, nullptr);
        for (int i = 0; i < 5; ++i) {
            signInWith(login, mobile, "wrong" + QString::number(i));
            EXPECT_EQ(ui::toasts(), QStringList{"手机号或密码错误"}) << i;
        }
        signInWith(login, mobile, password);
        EXPECT_EQ(ui::toasts(), QStringList{wait}) << "the device waits";

        ASSERT_NO_FATAL_FAILURE(resetPassword(login, mobile, c.newPassword));
        ASSERT_TRUE(ui::waitUntil([&] { return onTheTabBar(); }, 15000))
            << ui::toasts().join(' ').toStdString();
        EXPECT_FALSE(ui::toasts().contains(wait));
        EXPECT_TRUE(holdsASession());
        settle();
        password = c.newPassword;
        ASSERT_NO_FATAL_FAILURE(signOutInSettings());
        ASSERT_TRUE(ui::waitUntil([&] { return !onTheTabBar(); }));
        ASSERT_TRUE(holdsTheDeviceCookie());
    }
}

// Two accounts sign in on one phone in turn: the phone stays known to both, so strangers'
// guesses at the first one's password do not hold up its owner on that phone.
TEST_F(DeviceCookieTest, APhoneStaysKnownToEveryNumberThatSignedInOnIt) {
    // A number of this run alone: the back end counts wrong passwords for as long as the
    // process lives.
    static int run = 0;
    const QString first = QString("1370000%1").arg(++run, 4, 10, QChar('0'));
    ASSERT_NO_FATAL_FAILURE(storeAccount(10002, first, "first123"));
    ASSERT_NO_FATAL_FAILURE(storeAccount(10003, "13800138001", "other123"));
    launchAndSettle(true);
    const struct Account {
        QString mobile;
        const char* password;
    } accounts[] = {{first, "first123"}, {"13800138001", "other123"}};
    for (const Account& account : accounts) {
        SCOPED_TRACE(account.mobile.toStdString());
        LoginViewController* login = openSignIn();
        ASSERT_NE(login, nullptr);
        signInWith(login, account.mobile, account.password);
        ASSERT_TRUE(ui::waitUntil([&] { return onTheTabBar(); }, 15000));
        settle();
        ASSERT_NO_FATAL_FAILURE(signOutInSettings());
        ASSERT_TRUE(ui::waitUntil([&] { return !onTheTabBar(); }));
    }

    ASSERT_NO_FATAL_FAILURE(strangersGuess(first));
    LoginViewController* login = openSignIn();
    ASSERT_NE(login, nullptr);
    signInWith(login, first, "first123");
    EXPECT_TRUE(ui::waitUntil([&] { return onTheTabBar(); }, 15000))
        << ui::toasts().join(' ').toStdString();
    EXPECT_FALSE(ui::toasts().contains("密码错误次数过多，请稍后再试"));
}

// A code checked on the phone serves that phone alone. A stranger who tries the number's reset
// or registration as soon as the app's check is answered is refused as one who checked no code
// and changes nothing; the app, whose jar keeps the proof the check handed it and sends it back,
// goes on: the reset signs in at once, the registration goes on to the choice of a role.
TEST_F(DeviceCookieTest, ACodeCheckedOnThePhoneServesThatPhoneAlone) {
    // The demo world's codes live ten minutes.
    constexpr qint64 kCodeLifetimeSeconds = 600;
    const auto userOf = [dataDir = homePath() + "/devserver"](const QString& mobile) {
        return DevUsers::findByMobile(DevUsers::load(dataDir), mobile);
    };
    ASSERT_NO_FATAL_FAILURE(storeAccount(10002, "13700020001", "vantiro123"));
    const struct Road {
        const char* name;
        const char* method;  // what the stranger tries, and the app after the check
        QString mobile;
        std::string password;  // the number's password digest, none for a new number
        std::function<void(const QString& mobile)> walk;
        std::function<bool(const QString& mobile)> arrived;
    } roads[] = {
        {"a forgotten password", "User/forgotPassword", "13700020001",
         DevUsers::md5("vantiro123").toStdString(),
         [this](const QString& mobile) {
             LoginViewController* login = openSignIn();
             ASSERT_NE(login, nullptr);
             resetPassword(login, mobile, "newpass88");
         },
         [this](const QString&) { return onTheTabBar() && holdsASession(); }},
        {"a registration", "User/registerUser", "13900000720", "",
         [this](const QString& mobile) {
             auto* guideStack = qobject_cast<NavigationController*>(root());
             ASSERT_NE(guideStack, nullptr);
             auto* guide = qobject_cast<GuiderViewController*>(guideStack->topViewController());
             ASSERT_NE(guide, nullptr);
             ui::tapOnWindow(guide->nibRegisterButton());
             answerNumberAndCode<RegistViewController>(guideStack, mobile);
         },
         [this, userOf](const QString& mobile) {
             auto* guideStack = qobject_cast<NavigationController*>(root());
             return guideStack &&
                    qobject_cast<RoleChooseViewController*>(guideStack->topViewController()) &&
                    stored("userID") == QString::number(userOf(mobile).value("userId").toInteger());
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The stranger tries as soon as the back end has checked the app's code.
        struct StrangersTry {
            std::string told;
            std::string passwordAfter;
        };
        auto tried = std::make_shared<StrangersTry>();
        backend->route("/*", [this, tried, userOf, method = QString(road.method),
                              mobile = road.mobile](const backend::Request& request) {
            const backend::Response answer = devServer.answer(request);
            if (request.path.endsWith("/Frame/CheckRegCode")) {
                const QJsonObject told =
                    ask("127.0.7.1", "/API/" + method,
                        {{"mobile", mobile}, {"passWord", DevUsers::md5("stranger1")}});
                tried->told = (told.value("retCode").toVariant().toString() + ' ' +
                               told.value("retMsg").toString())
                                  .toStdString();
                tried->passwordAfter = userOf(mobile).value("passWord").toString().toStdString();
            }
            return answer;
        });
        UserDefaults::standardUserDefaults().setObject("NO", "isOnline");
        launchAndSettle(true);

        ASSERT_NO_FATAL_FAILURE(road.walk(road.mobile));
        EXPECT_TRUE(ui::waitUntil([&] { return road.arrived(road.mobile); }, 15000))
            << ui::toasts().join(' ').toStdString();
        EXPECT_EQ(tried->told, "1 请先获取并填写验证码");
        EXPECT_EQ(tried->passwordAfter, road.password);

        // The proof went back with the app's request; the jar keeps it for every path of the
        // back end until the code dies.
        const QList<backend::Request> sent = backend->apiRequests(road.method);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(
            sent.last().header("Cookie").contains(QByteArray(DevCodeProofs::kCookieName) + '='));
        QList<QNetworkCookie> proofs =
            ApiCookieJar::instance()->cookiesForUrl(QUrl(backend->apiBaseUrl()));
        proofs.removeIf([](const QNetworkCookie& cookie) {
            return cookie.name() != DevCodeProofs::kCookieName;
        });
        ASSERT_EQ(proofs.size(), 1);
        EXPECT_EQ(proofs.first().path(), "/");
        const QDateTime now = QDateTime::currentDateTime();
        EXPECT_GT(proofs.first().expirationDate(), now);
        EXPECT_LE(proofs.first().expirationDate(), now.addSecs(kCodeLifetimeSeconds));

        Application::shared().setDelegate(nullptr);
        delegate.reset();
        ApiCookieJar::instance()->clear();
    }
}
