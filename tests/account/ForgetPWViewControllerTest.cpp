/*
 * Tests the forgotten-password flow, launched through the app delegate with a controlled timer
 * clock, the network marked reachable and every step's back-end call answered with success. The
 * flow is one screen class shown at step 0 (number), 1 (code) and 2 (new password); step(i)
 * returns the top screen only when it is at that step, so waits on it follow the flow. Two roads
 * open it: from the guide's sign-in, or from the sign-in that the registration screen's link
 * pushes. The tests cover the full reset with its digest and sign-in, an unregistered number,
 * refusals, going back to the code step and the layout at three screen sizes.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "account/ForgetPWViewController.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/CredentialStore.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/RepeatingTimer.h"
#include "platform/Window.h"
#include "registration/InputView.h"
#include "registration/RegistViewController.h"
#include "services/StringMD5.h"
#include "shell/GuiderViewController.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"

using backend::Response;

namespace {
bool showsAndTakesTaps(QPushButton* button) {
    // A button can be visible yet let taps pass through, so both are checked.
    return button->isVisible() && !button->testAttribute(Qt::WA_TransparentForMouseEvents);
}
}  // namespace

// The app launched on the guide, its sign-in screen open and the forgotten-password link
// tapped there.
class ForgetPWViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The countdown moves only with advanceClock(), so its text can be checked exactly.
        RepeatingTimer::setClockControlled(true);
        Reachability::shared().setReachableForTesting(true);
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        // A data value of 1 lets the number through to the code step; the unregistered test
        // answers "0" instead.
        backend->replyEnvelope("User/checkMobile", 0, "", 1);
        backend->replyEnvelope("Frame/SendMessage", 0);
        backend->replyEnvelope("Frame/CheckRegCode", 0);
        backend->replyEnvelope("User/forgotPassword", 0);
    }
    // Undoes SetUp in reverse order.
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        RepeatingTimer::setClockControlled(false);
        AppTest::TearDown();
    }

    // The app launched without a sign-in, on its guide.
    GuiderViewController* launchToGuide() {
        Application::shared().launch();
        navigation = qobject_cast<NavigationController*>(root());
        // Null unless the root is a navigation controller with the guide on top.
        return navigation ? qobject_cast<GuiderViewController*>(navigation->topViewController())
                          : nullptr;
    }

    void openFromSignIn() {
        GuiderViewController* guide = launchToGuide();
        ASSERT_NE(guide, nullptr);
        ui::tap(guide->nibLoginButton());
        login = qobject_cast<LoginViewController*>(navigation->topViewController());
        ASSERT_NE(login, nullptr);
        ui::tapOnWindow(login->forgetPW());
        ASSERT_TRUE(ui::waitUntil([&] { return step(0) != nullptr; }));
    }

    // The other road to the link: the guide's registration, a number already registered,
    // its "已注册,点击登录" link, and the sign-in screen pushed over the registration screen.
    void openFromRegistration() {
        GuiderViewController* guide = launchToGuide();
        ASSERT_NE(guide, nullptr);
        ui::tap(guide->nibRegisterButton());
        auto* registration = qobject_cast<RegistViewController*>(navigation->topViewController());
        ASSERT_NE(registration, nullptr);
        QLineEdit* field = registration->inputView()->textField();
        ui::tap(field);
        ui::type(field, "13912345678");
        ui::tapOnWindow(registration->sureButton());
        // The number is already registered, so the answer shows the link to sign in.
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        QLabel* link = registration->inputView()->resultLabel();
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(link); }));
        ui::tapOnWindow(link);
        login = qobject_cast<LoginViewController*>(navigation->topViewController());
        ASSERT_NE(login, nullptr);
        ui::tapOnWindow(login->forgetPW());
        ASSERT_TRUE(ui::waitUntil([&] { return step(0) != nullptr; }));
    }

    // Resets the password to "newpass88" and taps the notice's "进入Tavik市场": the sign-in
    // screen under the flow is back on top and signs in with it at once.
    void resetAndExpectSignedIn() {
        // The log is cleared so that the login count below starts at zero.
        backend->clearLog();
        ForgetPWViewController* last = toPasswordStep("13912345678");
        ASSERT_NE(last, nullptr);
        typeInto(last, "newpass88");
        confirm(last);
        // Both sign-in answers are scripted before the notice's button is tapped.
        backend->replyEnvelope("MobileUser/login", 0, "", 10086);
        backend->replyEnvelope("Frame/getAppStartImag", 1, "none");
        ASSERT_TRUE(ui::waitUntil(
            [&] { return ui::findByText(delegate->window(), "进入Tavik市场") != nullptr; }));
        ui::tapOnWindow(ui::findByText(delegate->window(), "进入Tavik市场"));
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileUser/login") == 1; }));
        EXPECT_EQ(backend->lastApiBody("MobileUser/login").value("passWord"),
                  stringMD5::md5StringWithString("newpass88"));
        // Signed in once the tab bar controller is the window's root.
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    }

    ViewController* root() const { return delegate->window()->rootViewController(); }

    // The step screen on top of the stack, when it is at `index`.
    ForgetPWViewController* step(qint64 index) const {
        auto* top = qobject_cast<ForgetPWViewController*>(navigation->topViewController());
        // Null when the top is another screen or the flow is at another step.
        return top && top->currentStepIndex() == index ? top : nullptr;
    }

    void typeInto(ForgetPWViewController* screen, const QString& text) {
        QLineEdit* field = screen->inputView()->textField();
        ui::tap(field);
        ui::type(field, text);
    }

    void confirm(ForgetPWViewController* screen) {
        ui::tapOnWindow(screen->sureButton());
        // Waits for every request, so the checks after a confirm see its answer's effect.
        ASSERT_TRUE(ui::waitForRequestsToFinish());
    }

    // Types and confirms the number, then the code, and returns the password step.
    ForgetPWViewController* toPasswordStep(const QString& number) {
        // EXPECTs, not ASSERTs, because this helper returns a value; it returns null when a step
        // is not reached and the callers assert on that.
        typeInto(step(0), number);
        confirm(step(0));
        EXPECT_TRUE(ui::waitUntil([&] { return step(1) != nullptr; }));
        if (!step(1)) return nullptr;
        EXPECT_TRUE(ui::waitForRequestsToFinish());
        // The fixture accepts any code, so this fixed one moves to step 2.
        typeInto(step(1), "246810");
        confirm(step(1));
        EXPECT_TRUE(ui::waitUntil([&] { return step(2) != nullptr; }));
        return step(2);
    }

    std::unique_ptr<AppDelegate> delegate;
    QPointer<NavigationController> navigation;
    QPointer<LoginViewController> login;
};

TEST_F(ForgetPWViewControllerTest, ANewPasswordIsSentAsItsDigestAndSignsInAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openFromSignIn());
    ForgetPWViewController* first = step(0);
    EXPECT_EQ(first->customNavBar()->titleLabel()->text(), "忘记密码");
    EXPECT_EQ(first->inputView()->titleLabel()->text(), "请输入您的登陆手机号");
    ASSERT_NE(first->messageView(), nullptr);
    EXPECT_TRUE(ui::findByText(first->messageView(), "忘记了密码？"));
    // The confirm button stays hidden until the keyboard shows.
    EXPECT_FALSE(first->sureButton()->isVisible()) << "hidden until the keyboard shows";

    typeInto(first, "13912345678");
    ASSERT_TRUE(showsAndTakesTaps(first->sureButton()));
    confirm(first);
    // The check sends only the number as typed.
    EXPECT_EQ(backend->lastApiBody("User/checkMobile"), (QJsonObject{{"mobile", "13912345678"}}));

    // The code step texts a code to the number at once and counts down to a resend.
    ASSERT_TRUE(ui::waitUntil([&] { return step(1) != nullptr; }));
    ForgetPWViewController* codeStep = step(1);
    EXPECT_EQ(codeStep->targetTelephone(), "13912345678");
    EXPECT_EQ(codeStep->messageView(), nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/SendMessage") == 1; }));
    EXPECT_EQ(backend->lastApiBody("Frame/SendMessage").value("mobiles"), "13912345678");
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    RepeatingTimer::advanceClock(1.0);
    // The countdown starts at 60, so one second later it reads 59.
    EXPECT_EQ(codeStep->inputView()->getCodeButton()->text(), "59s后重新发送");

    // A wrong code is told by the row and keeps the step.
    backend->replyEnvelope("Frame/CheckRegCode", 1, "验证码错误");
    typeInto(codeStep, "111111");
    confirm(codeStep);
    // The toast holds the app's own text, not the back end's message.
    EXPECT_TRUE(ui::toasts().contains("验证码错误，请重新输入"));
    // A refused code keeps the same step screen on top.
    EXPECT_EQ(step(1), codeStep);

    backend->replyEnvelope("Frame/CheckRegCode", 0);
    // Typing appends, so the wrong code is cleared first.
    codeStep->inputView()->textField()->clear();
    typeInto(codeStep, "246810");
    confirm(codeStep);
    EXPECT_EQ(backend->lastApiBody("Frame/CheckRegCode"),
              (QJsonObject{{"mobile", "13912345678"}, {"regcode", "246810"}}));
    ASSERT_TRUE(ui::waitUntil([&] { return step(2) != nullptr; }));
    ForgetPWViewController* last = step(2);
    EXPECT_EQ(last->inputView()->inputType(), InputView::Password);
    EXPECT_EQ(last->targetTelephone(), "13912345678");

    typeInto(last, "newpass88");
    confirm(last);
    // The new password is sent only as its MD5 digest, with the number.
    EXPECT_EQ(backend->lastApiBody("User/forgotPassword"),
              (QJsonObject{{"mobile", "13912345678"},
                           {"passWord", stringMD5::md5StringWithString("newpass88")}}));

    // The notice's button goes back to the sign-in screen, which signs in with the new one.
    backend->replyEnvelope("MobileUser/login", 0, "", 10086);
    backend->replyEnvelope("Frame/getAppStartImag", 1, "none");
    ASSERT_TRUE(ui::waitUntil([&] {
        return ui::findByText(delegate->window(), "密码修改成功,请不要忘了我哦") != nullptr;
    }));
    QWidget* enter = ui::findByText(delegate->window(), "进入Tavik市场");
    ASSERT_NE(enter, nullptr);
    ui::tapOnWindow(enter);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileUser/login") == 1; }));
    EXPECT_EQ(backend->lastApiBody("MobileUser/login").value("mobile"), "13912345678");
    EXPECT_EQ(backend->lastApiBody("MobileUser/login").value("passWord"),
              stringMD5::md5StringWithString("newpass88"));
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    // The digest is stored after the sign-in.
    EXPECT_EQ(CredentialStore::passwordDigest(), stringMD5::md5StringWithString("newpass88"));
}

// The sign-in screen opened from the registration screen's link is the third on the stack;
// the reset goes back to it, not to the registration screen at the second place.
TEST_F(ForgetPWViewControllerTest, AResetFromTheSignInOfTheRegistrationEndsSignedIn) {
    ASSERT_NO_FATAL_FAILURE(openFromRegistration());
    // The reset step sits at index 3, over the sign-in at 2 and the registration at 1.
    ASSERT_EQ(navigation->viewControllers().size(), 4) << "guide, registration, sign-in, reset";
    // The reset must land on the sign-in at index 2 and end signed in.
    ASSERT_NO_FATAL_FAILURE(resetAndExpectSignedIn());
}

TEST_F(ForgetPWViewControllerTest, AnUnregisteredNumberOffersRegistrationWithTheNumber) {
    ASSERT_NO_FATAL_FAILURE(openFromSignIn());
    backend->replyEnvelope("User/checkMobile", 0, "", "0");
    ForgetPWViewController* first = step(0);
    typeInto(first, "13912345678");
    confirm(first);
    QLabel* link = first->inputView()->resultLabel();
    ASSERT_TRUE(ui::waitUntil([&] { return link->isVisible(); }));
    EXPECT_EQ(link->text(), "该手机号尚未注册,点击注册");
    EXPECT_TRUE(link->font().underline());
    // The link replaces any toast, and the flow stays at step 0.
    EXPECT_TRUE(ui::toasts().isEmpty());
    EXPECT_EQ(step(0), first);

    ui::tapOnWindow(link);
    RegistViewController* regist = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        regist = qobject_cast<RegistViewController*>(navigation->topViewController());
        return regist != nullptr;
    }));
    EXPECT_EQ(regist->currentStepIndex(), 0);
    // Registration starts at its first step with the number already in its row.
    EXPECT_EQ(regist->inputView()->textField()->text(), "13912345678");
}

TEST_F(ForgetPWViewControllerTest, RefusalsShowTheirMessageAndKeepTheStep) {
    ASSERT_NO_FATAL_FAILURE(openFromSignIn());
    // A number the row cannot take never reaches the back end.
    ForgetPWViewController* first = step(0);
    typeInto(first, "1391234567");
    // Ten digits leave the button unusable, and the tap after it sends nothing.
    EXPECT_FALSE(showsAndTakesTaps(first->sureButton()));
    ui::tapOnWindow(first->sureButton());
    typeInto(first, "x 8");
    // Only the digit of "x 8" is kept, making eleven digits.
    EXPECT_EQ(first->inputView()->textField()->text(), "13912345678");
    EXPECT_EQ(backend->apiCount("User/checkMobile"), 0);

    backend->replyEnvelope("User/checkMobile", 1, "服务繁忙");
    confirm(first);
    // A refusal shows the back end's own message and keeps step 0.
    EXPECT_TRUE(ui::toasts().contains("服务繁忙"));
    EXPECT_EQ(step(0), first);

    // A back end that does not answer: nothing is shown and the button stays.
    Response silent = Response::envelope(0, "", 1);
    // An HTTP 503 with a success envelope still fails: nothing is shown and the button stays
    // usable.
    silent.status = 503;
    backend->reply("User/checkMobile", silent);
    confirm(first);
    EXPECT_EQ(step(0), first);
    EXPECT_TRUE(showsAndTakesTaps(first->sureButton()));

    backend->replyEnvelope("User/checkMobile", 0, "", 1);
    // An empty string types nothing, so the number still in the row is confirmed.
    ForgetPWViewController* last = toPasswordStep("");
    ASSERT_NE(last, nullptr);
    // The password rule refuses before anything is sent.
    typeInto(last, "12345");
    confirm(last);
    EXPECT_FALSE(ui::toasts().isEmpty());
    EXPECT_EQ(backend->apiCount("User/forgotPassword"), 0);

    backend->replyEnvelope("User/forgotPassword", 2, "验证已过期");
    last->inputView()->textField()->clear();
    typeInto(last, "newpass88");
    confirm(last);
    EXPECT_EQ(backend->apiCount("User/forgotPassword"), 1);
    EXPECT_TRUE(ui::toasts().contains("验证已过期"));
    EXPECT_EQ(step(2), last);
    // A refused reset keeps step 2 and shows no success notice.
    EXPECT_EQ(ui::findByText(delegate->window(), "密码修改成功,请不要忘了我哦"), nullptr);
}

TEST_F(ForgetPWViewControllerTest, BackToTheCodeStepAsksForANewCode) {
    ASSERT_NO_FATAL_FAILURE(openFromSignIn());
    ForgetPWViewController* last = toPasswordStep("13912345678");
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(backend->apiCount("Frame/SendMessage"), 1);
    // 61 seconds take the countdown past its 60.
    RepeatingTimer::advanceClock(61.0);
    ui::tapOnWindow(ui::findByName<QPushButton>(last->customNavBar(), "backTapArea"));
    ASSERT_TRUE(ui::waitUntil([&] { return step(1) != nullptr; }));
    // Going back to the code step sends a new code: a second send-message call.
    EXPECT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/SendMessage") == 2; }));
}

// The step screens at several sizes: the block and the row sit 30 apart on a 480-point
// screen, 40 elsewhere; the row takes the block's place while the keyboard is up; the
// confirm button rides the keyboard except on a 480-point screen and stays after the
// keyboard goes when the row holds text.
class ForgetPWLayoutTest : public AppTest {};

// Each case gives the block's y and how far the keyboard lifts the button; the row sits at
// messageY + 80 + gap, e.g. 164 + 80 + 30 = 274 on a 480-point screen and 194 + 80 + 40 = 314
// elsewhere.
TEST_F(ForgetPWLayoutTest, BlockRowAndButtonFollowTheScreenAndTheKeyboard) {
    struct Case {
        QSize size;
        int messageY;
        int buttonLift;
    };
    const Case cases[] = {
        {QSize(320, 480), 64 + 70 + 30, 0},
        {QSize(375, 667), 64 + 90 + 40, Keyboard::kHeight},
        {QSize(414, 736), 64 + 90 + 40, Keyboard::kHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.height());
        Window* window = makeWindow(c.size);
        // A plain controller under the step screen, so the screen is pushed over something.
        auto* navigation = new NavigationController(new ViewController());
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto* screen = new ForgetPWViewController();
        // Step 0 is the only step that shows the block.
        screen->setCurrentStepIndex(0);
        navigation->pushViewController(screen, false);
        ui::processEvents();
        const int gap = c.size.height() == 480 ? 30 : 40;
        EXPECT_EQ(screen->messageViewY(), c.messageY);
        EXPECT_EQ(screen->inputViewY(), c.messageY + 80 + gap);
        EXPECT_EQ(screen->inputView()->geometry(),
                  QRect(30, c.messageY + 80 + gap, c.size.width() - 60, 80));

        ui::tap(screen->inputView()->textField());
        // The result is left to the EXPECT that follows, so one size's miss doesn't end the loop.
        ui::waitUntil([&] { return screen->sureButton()->isVisible(); });
        EXPECT_TRUE(screen->sureButton()->isVisible());
        EXPECT_FALSE(screen->messageView()->isVisible());
        // With the keyboard up the row moves to where the block was.
        EXPECT_EQ(screen->inputView()->y(), c.messageY);
        EXPECT_TRUE(ui::waitUntil(
            [&] { return screen->sureButton()->y() == c.size.height() - 49 - c.buttonLift; }));

        ui::type(screen->inputView()->textField(), "139");
        // A tap low on the view, away from the row, drops the focus and the keyboard.
        ui::tapAt(screen->view(), QPoint(5, c.size.height() - 120));
        EXPECT_FALSE(screen->inputView()->textField()->hasFocus());
        EXPECT_TRUE(screen->messageView()->isVisible());
        EXPECT_EQ(screen->inputView()->y(), c.messageY + 80 + gap);
        EXPECT_TRUE(screen->sureButton()->isVisible()) << "a row with text keeps it";
        EXPECT_TRUE(
            ui::waitUntil([&] { return screen->sureButton()->y() == c.size.height() - 49; }));

        screen->inputView()->textField()->clear();
        ui::tap(screen->inputView()->textField());
        ui::tapAt(screen->view(), QPoint(5, c.size.height() - 120));
        // Cleared and tapped away again, the empty row hides the button.
        EXPECT_FALSE(screen->sureButton()->isVisible()) << "an empty row hides it again";
    }
}
