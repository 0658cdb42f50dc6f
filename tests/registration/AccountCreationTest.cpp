/*
 * Drives registration end to end against a scripted backend. Step 0 takes a mobile number and
 * checks it, step 1 takes the texted code, and a confirmed code leads to account creation, a
 * texted six-digit password and the role choice screen. The fixture makes a window and installs it
 * through a RegistrationWindowDelegate as the application's window. It also puts the repeating
 * timer under the test's clock and scripts the backend calls every flow needs to succeed by
 * default; tests override single replies before driving the UI. start() and toCodeStep() rebuild
 * the navigation stack on each call, so a loop can repeat the flow while backend state and stored
 * defaults carry over unless a case clears them.
 */
#include <QLabel>
#include <QPointer>
#include <QSet>

#include "account/LoginViewController.h"
#include "platform/CredentialStore.h"
#include "platform/RepeatingTimer.h"
#include "platform/UserDefaults.h"
#include "registration/RegistViewController.h"
#include "registration/RegistrationSupport.h"
#include "registration/RoleChooseViewController.h"
#include "services/StringMD5.h"
#include "support/Toasts.h"

using backend::Request;
using backend::Response;

class AccountCreationTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The clock is taken over before any screen exists, so countdown timers the screens create
        // move only when a test advances it.
        RepeatingTimer::setClockControlled(true);
        window = makeWindow();
        QApplication::setActiveWindow(window);
        delegate = std::make_unique<RegistrationWindowDelegate>(window);
        Application::shared().setDelegate(delegate.get());
        // Default replies: a sent text, an accepted code, and a number check with payload 0, which
        // lets step 0 advance to the code step; the known-number test replaces it with 1 and the
        // screen stays.
        backend->replyEnvelope("Frame/SendMessage", 0);
        backend->replyEnvelope("Frame/CheckRegCode", 0);
        backend->replyEnvelope("User/checkMobile", 0, "", 0);
    }
    void TearDown() override {
        // Reverse of SetUp: the delegate, which holds only a raw window pointer, and the clock are
        // reset before the base teardown runs.
        Application::shared().setDelegate(nullptr);
        RepeatingTimer::setClockControlled(false);
        AppTest::TearDown();
    }
    // The step-0 screen as the guide's register button pushes it.
    RegistViewController* start(const QString& telephone = QString()) {
        // A new stack replaces the window's root on each call, dropping earlier screens;
        // navigation then points at it, and top() and the stack-size checks read it.
        navigation = new NavigationController(new RootViewController());
        window->setRootViewController(navigation);
        auto* screen = new RegistViewController();
        screen->setCurrentStepIndex(0);
        screen->setTelephone(telephone);
        navigation->pushViewController(screen, false);
        // Lets the push and first layout settle before a test touches the screen's widgets.
        ui::processEvents();
        return screen;
    }
    template <class T>
    T* top() {
        // Null when the top screen is not a T, so waits can poll for a screen change.
        return qobject_cast<T*>(navigation->topViewController());
    }
    // Types the number on step 0, confirms, and returns the step-1 screen once shown.
    RegistViewController* toCodeStep(const QString& number) {
        RegistViewController* first = start();
        regtest::edit(first->inputView()->textField(), number);
        regtest::tapInWindow(first->sureButton());
        // Step 1 is a newly pushed RegistViewController, not the first one changed, so the wait
        // polls the top of the stack for a screen at index 1; the request wait then lets step 1's
        // automatic code text finish.
        EXPECT_TRUE(ui::waitUntil([&] {
            auto* shown = top<RegistViewController>();
            return shown && shown->currentStepIndex() == 1;
        }));
        EXPECT_TRUE(ui::waitForRequestsToFinish());
        return top<RegistViewController>();
    }
    void confirmCode(RegistViewController* screen, const QString& code = "123456") {
        regtest::edit(screen->inputView()->textField(), code);
        regtest::tapInWindow(screen->sureButton());
        // Two waits cover requests started from the answers of earlier ones, such as registration
        // after the code check.
        ui::waitForRequestsToFinish();
        ui::waitForRequestsToFinish();
    }
    Window* window = nullptr;
    NavigationController* navigation = nullptr;
    std::unique_ptr<RegistrationWindowDelegate> delegate;
};

// With 13912345678, the check and the first text carry the number and the REG flag; code 654321 is
// sent with the number, and a success answer with id 10086 ends on the role choice.
TEST_F(AccountCreationTest, ANewNumberEndsSignedInWithoutARoleOnTheRoleChoice) {
    backend->replyEnvelope("User/registerUser", 0, "", 10086);
    RegistViewController* codeStep = toCodeStep("13912345678");
    EXPECT_EQ(backend->lastApiBody("User/checkMobile"), (QJsonObject{{"mobile", "13912345678"}}));
    EXPECT_EQ(codeStep->telephone(), "13912345678");
    ASSERT_EQ(backend->apiCount("Frame/SendMessage"), 1);
    EXPECT_EQ(backend->lastApiBody("Frame/SendMessage").value("flag"), "REG");

    confirmCode(codeStep, "654321");
    ASSERT_TRUE(ui::waitUntil([&] { return top<RoleChooseViewController>() != nullptr; }));
    EXPECT_EQ(backend->lastApiBody("Frame/CheckRegCode"),
              (QJsonObject{{"mobile", "13912345678"}, {"regcode", "654321"}}));
    const QJsonObject texted = backend->lastApiBody("Frame/SendMessage");
    EXPECT_EQ(texted.value("flag"), "REGSUCC");
    EXPECT_EQ(texted.value("mobiles"), "13912345678");
    // The password is generated by the app, so it is read back from the REGSUCC text and used to
    // check that registerUser carried its MD5 and that the credential store holds the same digest.
    const QString password = texted.value("regcode").toString();
    EXPECT_TRUE(QRegularExpression("^[0-9]{6}$").match(password).hasMatch())
        << password.toStdString();
    EXPECT_EQ(backend->lastApiBody("User/registerUser"),
              (QJsonObject{{"mobile", "13912345678"},
                           {"passWord", stringMD5::md5StringWithString(password)}}));

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.stringForKey("userAccount"), "13912345678");
    EXPECT_EQ(defaults.stringForKey("userID"), "10086");
    // The role not yet chosen is stored as type NO, and the plain password is never written to
    // defaults.
    EXPECT_EQ(defaults.stringForKey("type"), "NO");
    EXPECT_EQ(defaults.stringForKey("isOnline"), "YES");
    EXPECT_FALSE(defaults.hasKey("userPassword"));
    EXPECT_EQ(CredentialStore::passwordDigest(), stringMD5::md5StringWithString(password));
    // Root, step 0, step 1 and role choice: the choice is pushed on top of both steps.
    EXPECT_EQ(navigation->viewControllers().size(), 4);
}

// A code step closed by the app while its registration is on its way (the user cannot reach it
// under the busy overlay): the account is made all the same, so its password is still texted,
// and the user is signed in without a role unless another user was stored meanwhile.
TEST_F(AccountCreationTest, ARegistrationAnsweredAfterItsScreenWentStillTextsThePassword) {
    // Each case holds the registration answer back, pops the code step so it is destroyed,
    // optionally stores another user id, then releases the answer.
    struct Case {
        const char* name;
        QString storedMeanwhile;  // a user id stored while the answer was held, or none
        QString userID;
        QString isOnline;
    } cases[] = {
        {"nobody else", QString(), "10086", "YES"},
        {"another user", "555", "555", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The success answer waits until releaseHeld, so the screen can go while its request is
        // outstanding.
        backend->holdBack("User/registerUser", Response::envelope(0, "", 10086));
        RegistViewController* codeStep = toCodeStep("13912345678");
        // QPointer turns null when the screen is deleted, which is how the wait below knows the
        // pop destroyed it.
        const QPointer<RegistViewController> watch(codeStep);
        regtest::edit(codeStep->inputView()->textField(), "123456");
        regtest::tapInWindow(codeStep->sureButton());
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        navigation->popToRootViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));
        // A user id stored meanwhile wins: the result keeps 555 and leaves isOnline and the stored
        // digest empty.
        if (!c.storedMeanwhile.isEmpty())
            UserDefaults::standardUserDefaults().setObject(c.storedMeanwhile, "userID");

        backend->releaseHeld();
        ASSERT_TRUE(ui::waitUntil(
            [&] { return backend->lastApiBody("Frame/SendMessage").value("flag") == "REGSUCC"; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        const QJsonObject texted = backend->lastApiBody("Frame/SendMessage");
        EXPECT_EQ(texted.value("mobiles"), "13912345678");
        const QString password = texted.value("regcode").toString();
        EXPECT_EQ(backend->lastApiBody("User/registerUser").value("passWord"),
                  stringMD5::md5StringWithString(password));
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        EXPECT_EQ(defaults.stringForKey("userID"), c.userID);
        EXPECT_EQ(defaults.stringForKey("isOnline"), c.isOnline);
        // A digest is stored exactly when the user ends signed in.
        EXPECT_EQ(CredentialStore::passwordDigest().isEmpty(), c.isOnline.isEmpty());
        // Only the root remains: with its screen gone, no role choice is pushed.
        EXPECT_EQ(navigation->viewControllers().size(), 1) << "the role choice is the screen's";
        // Undoes what the case stored so the next case starts with no user, no online flag, no
        // digest and an empty request log.
        defaults.removeObjectForKey("userID");
        defaults.removeObjectForKey("isOnline");
        CredentialStore::clear();
        backend->clearLog();
    }
}

TEST_F(AccountCreationTest, AKnownNumberOffersSignInWithThatNumber) {
    // Payload 1, here given as a string code, keeps the user on step 0 and turns the result line
    // into an underlined link.
    backend->replyEnvelope("User/checkMobile", "0", "", 1);
    RegistViewController* screen = start();
    regtest::edit(screen->inputView()->textField(), "13800138000");
    regtest::tapInWindow(screen->sureButton());
    QLabel* line = screen->inputView()->resultLabel();
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(line); }));
    EXPECT_EQ(line->text(), "该手机号已经注册,点击登录");
    EXPECT_TRUE(line->font().underline());
    ui::waitForRequestsToFinish();
    // Checked after the requests finish, so a late answer could not have pushed the code step.
    EXPECT_EQ(top<RegistViewController>(), screen);
    // Tapping the link opens login with the number stored under userAccount.
    regtest::tapInWindow(line);
    ASSERT_TRUE(ui::waitUntil([&] { return top<LoginViewController>() != nullptr; }));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("userAccount"), "13800138000");
}

TEST_F(AccountCreationTest, ARefusedCheckShowsItsMessageAndOneTapSendsOneRequest) {
    // A 300 ms delay keeps the first check in flight while the second tap lands, so one request
    // and one refusal toast result.
    Response slow = Response::envelope("7", "号码被冻结");
    slow.delayMs = 300;
    backend->reply("User/checkMobile", slow);
    RegistViewController* screen = start("13912345678");
    // A telephone set before showing makes the button shown and tappable without any editing.
    EXPECT_TRUE(ui::isShown(screen->sureButton()));
    EXPECT_TRUE(regtest::takesTaps(screen->sureButton()));
    regtest::tapInWindow(screen->sureButton());
    regtest::tapInWindow(screen->sureButton());
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("号码被冻结"); }));
    EXPECT_EQ(backend->apiCount("User/checkMobile"), 1);
    EXPECT_EQ(top<RegistViewController>(), screen);
    // The button follows the field again once the answer is in.
    EXPECT_TRUE(ui::waitUntil([&] { return regtest::takesTaps(screen->sureButton()); }));
}

// Each case answers registration in a way the screen must treat as failure: no id, the text
// (null), a non-numeric id, an object instead of an id, an error code with its own message, or a
// dropped connection with no particular toast. Every case leaves the code step on top, stores
// nothing, and the button takes taps again.
TEST_F(AccountCreationTest, ARegistrationThatGoesWrongStoresNothing) {
    Response noAnswer;
    noAnswer.dropConnection = true;
    struct Case {
        Response registration;
        QString toast;
    } cases[] = {
        {Response::envelope("0"), "注册失败，请稍后重试"},
        {Response::envelope("0", "", "(null)"), "注册失败，请稍后重试"},
        {Response::envelope("0", "", "12abc"), "注册失败，请稍后重试"},
        {Response::envelope("0", "", QJsonObject{{"id", 5}}), "注册失败，请稍后重试"},
        {Response::envelope("4", "注册人数过多"), "注册人数过多"},
        {noAnswer, QString()},
    };
    for (const Case& c : cases) {
        // Cleared first so a toast from an earlier case cannot satisfy this case's wait.
        ui::forgetToasts();
        backend->reply("User/registerUser", c.registration);
        RegistViewController* codeStep = toCodeStep("13912345678");
        confirmCode(codeStep);
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/registerUser") > 0; }));
        ui::waitForRequestsToFinish();
        // The dropped connection has no expected toast; only the unchanged state below is checked.
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }))
                << c.toast.toStdString();
        }
        EXPECT_EQ(top<RegistViewController>(), codeStep);
        EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("userID"));
        EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("isOnline"));
        EXPECT_TRUE(CredentialStore::passwordDigest().isEmpty());
        EXPECT_TRUE(ui::waitUntil([&] { return regtest::takesTaps(codeStep->sureButton()); }));
        backend->clearLog();
    }
}

TEST_F(AccountCreationTest, AWrongCodeOrAFailedPasswordTextSaysSo) {
    // A refused code check shows the wrong-code toast and registration is never called.
    backend->replyEnvelope("Frame/CheckRegCode", "1", "错");
    RegistViewController* codeStep = toCodeStep("13912345678");
    confirmCode(codeStep);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("验证码错误，请重新输入"); }));
    EXPECT_EQ(backend->apiCount("User/registerUser"), 0);

    backend->replyEnvelope("Frame/CheckRegCode", 0);
    backend->replyEnvelope("User/registerUser", 0, "", "10087");
    // Refuses only the REGSUCC text; any other SendMessage still succeeds.
    backend->onApi("Frame/SendMessage", [](const Request& request) {
        return request.json.value("flag") == "REGSUCC" ? Response::envelope("9")
                                                       : Response::envelope("0");
    });
    // The field still holds the code typed by confirmCode, so one tap resubmits it.
    regtest::tapInWindow(codeStep->sureButton());
    // A failed password text still ends on the role choice with the account stored, plus a toast
    // saying the text failed.
    ASSERT_TRUE(ui::waitUntil([&] { return top<RoleChooseViewController>() != nullptr; }));
    EXPECT_TRUE(ui::waitUntil(
        [] { return ui::toasts().contains("密码短信发送失败，请通过忘记密码重设"); }));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("userID"), "10087");
}

TEST_F(AccountCreationTest, GeneratedPasswordsAreSixDigitsOfEveryKind) {
    QSet<QChar> seen[6];
    // With digits drawn evenly, 400 draws make a missing digit in any position all but impossible;
    // each position must show all ten.
    for (int i = 0; i < 400; ++i) {
        const QString password = RegistViewController::getPW();
        ASSERT_EQ(password.size(), 6);
        for (int p = 0; p < 6; ++p) {
            ASSERT_TRUE(password.at(p).isDigit());
            seen[p].insert(password.at(p));
        }
    }
    for (const QSet<QChar>& digits : seen) EXPECT_EQ(digits.size(), 10);
}

// On 320x480 the confirm button stays at the bottom edge, 49 high; on 375x667 focusing the field
// lifts it by 216. In both, the input row moves to the message view's position and the message
// view hides while editing.
TEST_F(AccountCreationTest, TheKeyboardLiftsTheConfirmButtonAndMovesTheRowUp) {
    struct Case {
        QSize size;
        bool lifts;
    } cases[] = {{{320, 480}, false}, {{375, 667}, true}};
    for (const Case& c : cases) {
        // Each case replaces the fixture's window and delegate with ones of its own size.
        window = makeWindow(c.size);
        QApplication::setActiveWindow(window);
        delegate = std::make_unique<RegistrationWindowDelegate>(window);
        Application::shared().setDelegate(delegate.get());
        RegistViewController* screen = start();
        QPushButton* sure = screen->sureButton();
        EXPECT_FALSE(ui::isShown(sure));
        regtest::tapInWindow(screen->inputView()->textField());
        ASSERT_TRUE(screen->inputView()->textField()->hasFocus());
        EXPECT_TRUE(ui::isShown(sure));
        // Shown but not tappable because the field is empty.
        EXPECT_FALSE(regtest::takesTaps(sure));
        EXPECT_EQ(sure->y(), c.size.height() - 49 - (c.lifts ? 216 : 0));
        EXPECT_EQ(screen->inputView()->y(), int(screen->messageViewY()));
        EXPECT_FALSE(ui::isShown(screen->messageView()));
        // A tap on the background ends editing; with the field empty the button goes.
        regtest::tapInWindow(screen->myStepView());
        EXPECT_FALSE(screen->inputView()->textField()->hasFocus());
        EXPECT_FALSE(ui::isShown(sure));
        EXPECT_EQ(sure->y(), c.size.height() - 49);
        EXPECT_EQ(screen->inputView()->y(), int(screen->inputViewY()));
        EXPECT_TRUE(ui::isShown(screen->messageView()));
    }
}
