/*
 * Exercises the registration screen's parts: the step indicator, the input row in its number, code
 * and password modes, and the code-sending exchange with its picture-code prompt and resend
 * countdown. pushStep builds a fresh navigation stack holding one RegistViewController at the
 * requested step. It reuses the window unless the size changes, in which case a new window and
 * delegate are made. The clock is test-controlled, so the countdown moves only when a test
 * advances it.
 */
#include <QLabel>
#include <optional>

#include "platform/RepeatingTimer.h"
#include "platform/Screen.h"
#include "registration/InputView.h"
#include "registration/RegistViewController.h"
#include "registration/RegistrationSupport.h"
#include "registration/StepView.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"

using backend::Response;

class InputViewTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RepeatingTimer::setClockControlled(true);
    }
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        RepeatingTimer::setClockControlled(false);
        AppTest::TearDown();
    }
    // A registration screen of the step, pushed on a navigation stack as the guide does.
    RegistViewController* pushStep(qint64 step, const QString& telephone = QString(),
                                   const QSize& size = QSize(375, 667)) {
        // A new window only when none exists or the size differs; the delegate is replaced with it
        // so screens find the current window.
        if (!window || window->size() != size) {
            window = makeWindow(size);
            QApplication::setActiveWindow(window);
            delegate = std::make_unique<RegistrationWindowDelegate>(window);
            Application::shared().setDelegate(delegate.get());
        }
        auto* navigation = new NavigationController(new RootViewController());
        window->setRootViewController(navigation);
        auto* screen = new RegistViewController();
        screen->setCurrentStepIndex(step);
        screen->setTelephone(telephone);
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }
    Window* window = nullptr;
    std::unique_ptr<RegistrationWindowDelegate> delegate;
};

// Indicator height is 70 on the 320-wide windows and 90 on the wider ones; it sits 64 below the
// top across the full width, and the confirm button fills the bottom 49 but starts hidden.
TEST_F(InputViewTest, TheBaseScreenShowsTheBarTheIndicatorAndAHiddenConfirmButton) {
    struct Case {
        QSize size;
        int indicatorHeight;
    } cases[] = {{{320, 480}, 70}, {{320, 568}, 70}, {{375, 667}, 90}, {{414, 736}, 90}};
    for (const Case& c : cases) {
        RegistViewController* screen = pushStep(0, QString(), c.size);
        EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), "注册");
        EXPECT_EQ(screen->myStepView()->geometry(),
                  QRect(0, 64, c.size.width(), c.indicatorHeight));
        QPushButton* sure = screen->sureButton();
        EXPECT_EQ(sure->geometry(), QRect(0, c.size.height() - 49, c.size.width(), 49));
        EXPECT_FALSE(ui::isShown(sure));
        EXPECT_EQ(sure->text(), "确定");
    }
}

// Object names record colour: each step up to the current one gets the _o circle, and so does the
// arrow leaving it. With current 1 of 3, circles are o, o, plain and both arrows o. The last case
// passes two titles for three steps, and every title comes out empty.
TEST_F(InputViewTest, TheIndicatorColoursTheStepsReachedAndTheArrowsLeavingThem) {
    struct Case {
        qint64 current;
        QStringList titles;
        QStringList circles, arrows, titleTexts;
    } cases[] = {
        {0,
         {"a", "b", "c"},
         {"circle_o", "circle", "circle"},
         {"advance_o", "advance"},
         {"a", "b", "c"}},
        {1,
         {"a", "b", "c"},
         {"circle_o", "circle_o", "circle"},
         {"advance_o", "advance_o"},
         {"a", "b", "c"}},
        {2,
         {"a", "b", "c"},
         {"circle_o", "circle_o", "circle_o"},
         {"advance_o", "advance_o"},
         {"a", "b", "c"}},
        {0, {"a", "b"}, {"circle_o", "circle", "circle"}, {"advance_o", "advance"}, {"", "", ""}},
    };
    RegistViewController* screen = pushStep(0);
    StepView* indicator = screen->myStepView();
    for (const Case& c : cases) {
        // Reconfigures the same indicator in place; the count and titles come with the index.
        screen->setCurrentStepIndex(c.current, 3, c.titles);
        QStringList circles, arrows, titles;
        for (int i = 0; i < 3; ++i) {
            // Columns are found by the names step0 to step2, and a column's first label is its
            // circle.
            QWidget* column = indicator->findChild<QWidget*>(QString("step%1").arg(i));
            ASSERT_NE(column, nullptr);
            circles << column->findChild<QLabel*>()->objectName();
            titles << indicator->findChild<QLabel*>(QString("stepTitle%1").arg(i))->text();
        }
        for (QLabel* label : indicator->findChildren<QLabel*>())
            if (label->objectName().startsWith("advance")) arrows << label->objectName();
        EXPECT_EQ(circles, c.circles) << c.current;
        EXPECT_EQ(arrows, c.arrows) << c.current;
        EXPECT_EQ(titles, c.titleTexts) << c.current;
    }
}

// Edits apply in order. Input past eleven characters is refused, typed non-digits are dropped, a
// paste that would overflow is refused whole and keeps the selection, and selected text is
// replaced. Only a valid eleven-digit number makes the button tappable and orange; 12345678901 has
// eleven digits yet shows the format error, which a backspace hides.
TEST_F(InputViewTest, TheNumberRowJudgesTheTextTheFieldWillHold) {
    struct Case {
        QStringList edits;
        QString text;
        bool confirmActive;
        QString resultLine;  // empty: hidden
    } cases[] = {
        {{"1380013800"}, "1380013800", false, ""},
        {{"13800138000"}, "13800138000", true, ""},
        {{"13800138000", "1"}, "13800138000", true, ""},
        {{"12345678901"}, "12345678901", false, "输入手机号格式不正确！"},
        {{"12345678901", "⌫"}, "1234567890", false, ""},
        {{"13800138000", "⌫"}, "1380013800", false, ""},
        {{"paste:138001380001234"}, "", false, ""},
        {{"138", "paste:00138000"}, "13800138000", true, ""},
        {{"138abc"}, "138", false, ""},
        {{"paste:😀"}, "", false, ""},
        {{"13800138000", "^A", "13912345678"}, "13912345678", true, ""},
        {{"13800138000", "^A", "paste:139123456789"}, "13800138000", true, ""},
        {{"13800138000", "^A", "⌫"}, "", false, ""},
    };
    for (const Case& c : cases) {
        // A fresh screen per case so edits never carry over.
        RegistViewController* screen = pushStep(0);
        QLineEdit* field = screen->inputView()->textField();
        for (const QString& step : c.edits) regtest::edit(field, step);
        EXPECT_EQ(field->text(), c.text) << c.edits.join(",").toStdString();
        QPushButton* sure = screen->sureButton();
        EXPECT_TRUE(ui::isShown(sure));
        EXPECT_EQ(regtest::takesTaps(sure), c.confirmActive) << c.edits.join(",").toStdString();
        EXPECT_EQ(regtest::styleColour(sure, "background-color"),
                  c.confirmActive ? "#FF7403" : "#CECECE");
        QLabel* result = screen->inputView()->resultLabel();
        EXPECT_EQ(ui::isShown(result) ? result->text() : QString(), c.resultLine)
            << c.edits.join(",").toStdString();
    }
}

// The code row keeps at most six digits and is tappable only at exactly six.
TEST_F(InputViewTest, TheCodeRowTakesSixDigits) {
    backend->replyEnvelope("Frame/SendMessage", "0");
    struct Case {
        QStringList edits;
        QString text;
        bool confirmActive;
    } cases[] = {
        {{"12345"}, "12345", false},
        {{"123456"}, "123456", true},
        {{"123456", "7"}, "123456", true},
        {{"123456", "⌫"}, "12345", false},
        {{"12a3"}, "123", false},
        {{"paste:1234567"}, "", false},
        {{"123456", "^A", "654321"}, "654321", true},
    };
    for (const Case& c : cases) {
        RegistViewController* screen = pushStep(1, "13800138000");
        QLineEdit* field = screen->inputView()->textField();
        // Pushing step 1 sends the code text first; once that finishes the field has focus.
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_TRUE(field->hasFocus());
        for (const QString& step : c.edits) regtest::edit(field, step);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(regtest::takesTaps(screen->sureButton()), c.confirmActive)
            << c.edits.join(",").toStdString();
    }
}

// Built directly, outside any screen. The row takes up to sixteen characters of any kind, reports
// validity through the callback on changes (empty is invalid), and its button toggles between
// hidden and plain entry.
TEST_F(InputViewTest, ThePasswordRowTakesSixteenAndTogglesItsEntry) {
    window = makeWindow();
    auto* row = new InputView(QRect(30, 200, 315, 80), InputView::Password, window);
    row->show();
    // Empty until the first report, so a missing callback fails the comparison.
    std::optional<bool> valid;
    row->setInputResultCallBack([&](bool v) { valid = v; });
    QLineEdit* field = row->textField();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    struct Step {
        const char* edit;
        const char* text;
        bool valid;
    } steps[] = {{"a", "a", true},
                 {"⌫", "", false},
                 {"abcdefghijklmnop", "abcdefghijklmnop", true},
                 {"q", "abcdefghijklmnop", true},
                 {"^A", "abcdefghijklmnop", true},
                 {"paste:秘密😀", "秘密😀", true}};
    for (const Step& s : steps) {
        regtest::edit(field, QString::fromUtf8(s.edit));
        EXPECT_EQ(field->text(), QString::fromUtf8(s.text));
        EXPECT_EQ(valid, s.valid) << s.edit;
    }
    regtest::tapInWindow(row->showPWButton());
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    regtest::tapInWindow(row->showPWButton());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
}

TEST_F(InputViewTest, TheCodeExchangeFollowsTheBackEndsAnswers) {
    // Answer 80 makes the row ask for a picture code: the first request carries the number, REG,
    // an empty captcha and para3 0, and the prompt opens.
    backend->replyEnvelope("Frame/SendMessage", "80");
    RegistViewController* screen = pushStep(1, "13800138000");
    InputView* row = screen->inputView();
    ASSERT_TRUE(ui::waitUntil([&] { return row->alertView() != nullptr; }));
    EXPECT_EQ(backend->lastApiBody("Frame/SendMessage"),
              (QJsonObject{
                  {"mobiles", "13800138000"}, {"flag", "REG"}, {"captcha", ""}, {"para3", "0"}}));
    EXPECT_TRUE(row->isImgCode());
    VTAlertView* prompt = row->alertView();
    EXPECT_EQ(prompt->title(), "请输入图形验证码");
    QPushButton* confirm = ui::findAllByText<QPushButton>(prompt, "确定").value(0);
    ASSERT_NE(confirm, nullptr);

    // An empty picture code sends nothing and keeps the prompt.
    regtest::tapInWindow(confirm);
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("Frame/SendMessage"), 1);
    EXPECT_EQ(row->alertView(), prompt);

    // A wrong picture code shows the prompt's error line.
    backend->replyEnvelope("Frame/SendMessage", "128");
    ui::type(prompt->codeTextField(), "AB12");
    regtest::tapInWindow(confirm);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(prompt->errorLabel()); }));
    EXPECT_EQ(backend->lastApiBody("Frame/SendMessage").value("captcha"), "AB12");
    EXPECT_EQ(row->alertView(), prompt);

    // Accepted: the prompt closes and the minute counts down on the button.
    backend->replyEnvelope("Frame/SendMessage", 0);
    regtest::tapInWindow(confirm);
    ASSERT_TRUE(ui::waitUntil([&] { return row->alertView() == nullptr; }));
    EXPECT_FALSE(row->isImgCode());
    EXPECT_TRUE(ui::toasts().contains("验证码发送成功"));
    QPushButton* button = row->getCodeButton();
    // Seconds add up: 0, 1, 58, 1 reach 0, 1, 59 and 60 seconds, and the button takes taps again
    // only at 60.
    struct Tick {
        double seconds;
        const char* title;
        bool tappable;
    } ticks[] = {{0, "60s后重新发送", false},
                 {1, "59s后重新发送", false},
                 {58, "1s后重新发送", false},
                 {1, "重新发送", true}};
    for (const Tick& t : ticks) {
        RepeatingTimer::advanceClock(t.seconds);
        EXPECT_EQ(button->text(), t.title);
        EXPECT_EQ(regtest::takesTaps(button), t.tappable) << t.title;
        // Taps during the countdown reach nothing, so the count stays at 3: the automatic send
        // plus the wrong and the accepted picture-code attempts.
        if (!t.tappable) {
            regtest::tapInWindow(button);
            EXPECT_EQ(backend->apiCount("Frame/SendMessage"), 3);
        }
    }

    // Too often: a toast, and the button stays tappable.
    backend->replyEnvelope("Frame/SendMessage", "98");
    regtest::tapInWindow(button);
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("操作过于频繁，请稍后再试"); }));
    EXPECT_EQ(backend->apiCount("Frame/SendMessage"), 4);
    // The picture code typed earlier is still sent with the resend.
    EXPECT_EQ(backend->lastApiBody("Frame/SendMessage").value("captcha"), "AB12");
    EXPECT_TRUE(regtest::takesTaps(button));
}

// After the picture-code prompt, the second send is either refused with 7 or fails with HTTP 500;
// both show the same failure toast.
TEST_F(InputViewTest, AFailedSendSaysSoAndClosesThePrompt) {
    struct Case {
        Response first;
        Response second;
    } cases[] = {{Response::envelope("80"), Response::envelope("7")},
                 {Response::envelope("80"), Response::bytes("", "text/plain", 500)}};
    for (const Case& c : cases) {
        backend->reply("Frame/SendMessage", c.first);
        RegistViewController* screen = pushStep(1, "13800138000");
        InputView* row = screen->inputView();
        ASSERT_TRUE(ui::waitUntil([&] { return row->alertView() != nullptr; }));
        backend->reply("Frame/SendMessage", c.second);
        ui::type(row->alertView()->codeTextField(), "XY");
        regtest::tapInWindow(ui::findAllByText<QPushButton>(row->alertView(), "确定").value(0));
        ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("验证码发送失败，请重试"); }));
        // A refusal closes the prompt; a transport failure leaves it for another try.
        if (c.second.status == 200) {
            EXPECT_EQ(row->alertView(), nullptr);
            EXPECT_TRUE(ui::waitUntil([&] { return regtest::takesTaps(row->getCodeButton()); }));
        } else {
            EXPECT_NE(row->alertView(), nullptr);
        }
    }
}
