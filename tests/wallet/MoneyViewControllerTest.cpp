/*
 * Tests the withdrawal screen. SetUp stores the digest of a known password and pushes the wallet
 * screen, so every MoneyViewController opened by open sits above it. keys types through key events
 * so the amount field's filtering runs on each key, and fill clears both fields and types a whole
 * amount and password. The tests cover the amount filter, the keyboard layout of each field, the
 * order of checks, the notice, the request body, double taps, refusals and answers that arrive
 * after the user has gone back, including at the deadline.
 */
#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

#include "kits/AnalyticsKit.h"
#include "platform/BoundedNetwork.h"
#include "platform/CredentialStore.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardStandIn.h"
#include "platform/TextField.h"
#include "services/StringMD5.h"
#include "shell/CustomNaviBar.h"
#include "support/Leaving.h"
#include "support/Toasts.h"
#include "support/WarningRecorder.h"
#include "wallet/MoneyViewController.h"
#include "wallet/WalletFixture.h"

using backend::Response;

class MoneyViewControllerTest : public WalletFixture {
protected:
    void SetUp() override {
        WalletFixture::SetUp();
        // With this digest stored, "secret1" is the right password and "wrong" is not.
        CredentialStore::setPasswordDigest(stringMD5::md5StringWithString("secret1"));
        wallet = push(new ViewController());
    }

    // The balance is given at construction and the minimum afterwards. Both are strings, so the
    // tests can pass empty and unparsable values.
    MoneyViewController* open(const QString& balance, const QString& miniSum) {
        auto* screen = new MoneyViewController(balance);
        screen->setMiniSum(miniSum);
        screen->setTitle("提现");
        return push(screen);
    }

    // Types each key into the field as a user does; backspaces are "\b".
    static void keys(QWidget* field, const QString& text) {
        // Focus is set first so the key events reach this field.
        field->setFocus();
        for (QChar c : text) {
            // "\b" is sent as the Backspace key so that deleting goes through the same filter as
            // typing.
            if (c == '\b')
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(c));
        }
        ui::processEvents();
    }

    void fill(MoneyViewController* screen, const QString& amount, const QString& password) {
        // Both fields are cleared first because a test may fill the same screen more than once.
        screen->textField1()->clear();
        screen->textField2()->clear();
        keys(screen->textField1(), amount);
        // Every amount used with fill must pass the per-key filter unchanged, as "9.99", "1." and
        // "100.01" do.
        ASSERT_EQ(screen->textField1()->text(), amount);
        ui::type(screen->textField2(), password);
    }

    static QString notice(MoneyViewController* screen) {
        // The tip label holds rich text, and converting it to plain text lets the tests compare
        // the words alone.
        return QTextDocumentFragment::fromHtml(screen->tipLabel()->text()).toPlainText();
    }

    // Sends a withdrawal of 20 yuan whose answer is held back, and goes back to the wallet
    // while it is on its way. The withdrawal is deleted before this returns unless `left` is
    // given: then it lives on, as it does until the event loop gets round to deleting it.
    void withdrawAndGoBack(const Response& answer, QPointer<MoneyViewController>* left = nullptr) {
        // The answer is held until releaseHeld, so the withdrawal stays in flight while the test
        // goes back.
        backend->holdBack("User/withdrawCash", answer);
        const QPointer<MoneyViewController> screen(open("100.00", "1000"));
        fill(screen, "20", "secret1");
        ui::tapOnWindow(screen->withdrawButton());
        // Waits until the request is held, so going back happens only after the withdrawal was
        // sent.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        QWidget* back = screen->customNavBar()->findChild<QWidget*>("backTapArea");
        if (left) {
            *left = screen;
            // Keeping deferred deletions pending leaves the withdrawal screen alive, so the answer
            // can arrive before it is destroyed.
            ui::tapOnWindowKeepingDeletions(back);
            return;
        }
        ui::tapOnWindow(back);
        // Without `left`, the helper returns only once the screen has been deleted.
        ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));
    }

    // The screen below each withdrawal, where going back must land and stay.
    QPointer<ViewController> wallet;
};

TEST_F(MoneyViewControllerTest, TheAmountFieldTakesOnlyWhatCanStillBeAnAmount) {
    struct Case {
        QString keys;
        QString shown;
    };
    // Traces: a leading "0" or "." is refused. A third decimal is dropped ("12.345" gives
    // "12.34"), as is a second point ("12..5" gives "12.5"). The integer part stops at six digits
    // and non-digits are dropped. "100.5", two backspaces and then "9" gives "1009". After
    // deleting everything, "0" is refused again.
    const Case cases[] = {
        {"0", ""},
        {".", ""},
        {"12.345", "12.34"},
        {"12..5", "12.5"},
        {"1234567", "123456"},
        {"1.5\b\b\b", ""},
        {"12a3-", "123"},
        {"100.5\b\b9", "1009"},
        {"105\b\b\b0", ""},
    };
    MoneyViewController* screen = open("100.00", "0");
    for (const Case& c : cases) {
        screen->textField1()->clear();
        keys(screen->textField1(), c.keys);
        EXPECT_EQ(screen->textField1()->text(), c.shown) << c.keys.toStdString();
    }

    // A pasted text goes in whole or not at all.
    const QPair<QString, QString> pastes[] = {
        {"88.8", "88.8"}, {"12abc", ""}, {"0.5", ""}, {"1234567", ""}, {"9.999", ""}};
    for (const auto& [pasted, shown] : pastes) {
        screen->textField1()->clear();
        QApplication::clipboard()->setText(pasted);
        screen->textField1()->setFocus();
        screen->textField1()->paste();
        EXPECT_EQ(screen->textField1()->text(), shown) << pasted.toStdString();
    }
    // Deleting is always possible, even when what is left does not parse.
    screen->textField1()->clear();
    keys(screen->textField1(), "1.5");
    // With the cursor after the "1", the backspace leaves ".5", which typing could never produce.
    screen->textField1()->setCursorPosition(1);
    keys(screen->textField1(), "\b");
    EXPECT_EQ(screen->textField1()->text(), ".5");
}

// The amount is typed on the keyboard of digits and punctuation, the password on the letters;
// the keyboard follows the field the user taps.
TEST_F(MoneyViewControllerTest, TheAmountIsTypedOnDigitsAndThePasswordOnLetters) {
    MoneyViewController* screen = open("100.00", "0");
    // Each tap is paired with the layout the visible keyboard must show after it, and returning to
    // the amount must switch back.
    const struct {
        const char* name;
        QWidget* field;
        KeyboardStandIn::Layout layout;
    } taps[] = {
        {"amount", screen->textField1(), KeyboardStandIn::Layout::NumbersAndPunctuation},
        {"password", screen->textField2(), KeyboardStandIn::Layout::Letters},
        {"amount again", screen->textField1(), KeyboardStandIn::Layout::NumbersAndPunctuation},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.name);
        ui::tapOnWindow(tap.field);
        ASSERT_TRUE(tap.field->hasFocus());
        auto* keyboard = qobject_cast<KeyboardStandIn*>(Keyboard::visibleStandIn());
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->layout(), tap.layout);
    }
}

TEST_F(MoneyViewControllerTest, ChecksRunInOrderAndTheFirstFailureEndsTheTap) {
    struct Case {
        QString balance;
        QString miniSum;
        QString amount;
        QString password;
        QString toast;  // empty: the withdrawal is sent
    };
    // The order of checks follows from the cases. The password is checked before the minimum (5
    // gives the password toast). The minimum of 1000 hundredths is 10.00. The balance is checked
    // before the 10000 cap (9000 and 10001 give insufficient balance). An empty balance counts as
    // nothing, and "1." is a valid amount.
    const Case cases[] = {
        {"100.00", "1000", "", "", "请输入提现申请金额"},
        {"100.00", "1000", "50", "", "请输入登录密码"},
        {"100.00", "1000", "5", "wrong", "密码不正确,请重新输入"},
        {"100.00", "1000", "9.99", "secret1", "提现金额不得小于10.00元,"},
        {"100.00", "1000", "10", "secret1", ""},
        {"100.00", "1000", "100", "secret1", ""},
        {"100.00", "1000", "100.01", "secret1", "当前余额不足"},
        {"20000.00", "", "10000", "secret1", ""},
        {"20000.00", "(null)", "10001", "secret1", "单笔金额不能超过1万元"},
        {"9000.00", "abc", "10001", "secret1", "当前余额不足"},
        {"", "0", "1", "secret1", "当前余额不足"},
        {"100.00", "0", "1.", "secret1", ""},
    };
    // Code 1 refuses every withdrawal that is sent, so each case ends on its own screen.
    backend->replyEnvelope("User/withdrawCash", 1, "稍后再试");
    for (const Case& c : cases) {
        backend->clearLog();
        MoneyViewController* screen = open(c.balance, c.miniSum);
        fill(screen, c.amount, c.password);
        // Every tap is counted once in analytics, whether it fails a check or sends, so the event
        // count must equal the number of cases.
        ui::tap(screen->withdrawButton());
        if (c.toast.isEmpty()) {
            ASSERT_TRUE(waitForCalls("User/withdrawCash", 1)) << c.amount.toStdString();
        } else {
            ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }))
                << c.amount.toStdString() << " " << ui::toasts().join('|').toStdString();
            EXPECT_EQ(backend->apiCount("User/withdrawCash"), 0);
        }
        ui::forgetToasts();
        navigation->popViewController(false);
    }
    EXPECT_EQ(AnalyticsKit::events().size(), std::size(cases));
    EXPECT_EQ(AnalyticsKit::events().first().name, "click_otherDraw");
}

TEST_F(MoneyViewControllerTest, AnAmountLeftUnparsedIsNeverSent) {
    // The amount ".5" is left by a deletion and never parsed.
    MoneyViewController* screen = open("100.00", "0");
    keys(screen->textField1(), "1.5");
    screen->textField1()->setCursorPosition(1);
    keys(screen->textField1(), "\b");
    ui::type(screen->textField2(), "secret1");
    ui::tap(screen->withdrawButton());
    // Instead of sending the request, the tap must show the invalid-amount toast.
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("请输入正确的提现金额"); }));
    EXPECT_EQ(backend->apiCount("User/withdrawCash"), 0);
}

TEST_F(MoneyViewControllerTest, TheNoticeShowsTheMinimumInYuan) {
    const QPair<QString, QString> cases[] = {
        {"1000", "10.00"}, {"", "0.00"}, {"abc", "0.00"}, {"(null)", "0.00"}, {"5", "0.05"}};
    for (const auto& [miniSum, shown] : cases) {
        MoneyViewController* screen = open("1.00", miniSum);
        EXPECT_EQ(notice(screen),
                  "提现申请须知 : \n1. 提现申请前您需要绑定自己的微信账号; \n"
                  "2. 最低提款金额 ¥" +
                      shown + " 元;");
        navigation->popViewController(false);
    }
}

TEST_F(MoneyViewControllerTest, ADoubleTapSendsOneWithdrawalWithTheExactBody) {
    Response slow = Response::envelope(0, "");
    // A 300 ms delay keeps the first request in flight while the second tap lands.
    slow.delayMs = 300;
    backend->reply("User/withdrawCash", slow);
    MoneyViewController* screen = open("100.00", "1000");
    fill(screen, "12.5", "secret1");
    ui::tap(screen->withdrawButton());
    ui::tap(screen->withdrawButton());
    ASSERT_TRUE(waitForCalls("User/withdrawCash", 1));
    EXPECT_EQ(backend->apiCount("User/withdrawCash"), 1);
    const QJsonObject body = backend->lastApiBody("User/withdrawCash");
    // Cash is the amount typed, and the password goes as the fixed value expected here, never as
    // the typed text.
    EXPECT_EQ(body, (QJsonObject{{"userID", 42},
                                 {"cash", 12.5},
                                 {"passWord", "e5e86212b9af265ceaa0d65f329d0f32"}}))
        << QJsonDocument(body).toJson().toStdString();
    // QJsonValue keeps every JSON number as a double, so these checks reject ids or amounts sent
    // as strings.
    EXPECT_TRUE(body.value("userID").isDouble());
    EXPECT_TRUE(body.value("cash").isDouble());
    // Success leaves the withdrawal and the wallet for the root of the stack.
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_TRUE(ui::toasts().contains("提现成功!"));
}

TEST_F(MoneyViewControllerTest, ARefusedOrFailedWithdrawalStaysAndCanBeTriedAgain) {
    Response dropped;
    dropped.dropConnection = true;
    // One refusal with its own message and one connection dropped without an answer.
    const QPair<Response, QString> cases[] = {
        {Response::envelope(5, "余额不足"), "余额不足"},
        {dropped, "连接错误，请检查您的网络连接设置！"},
    };
    MoneyViewController* screen = open("100.00", "1000");
    fill(screen, "20", "secret1");
    int sent = 0;
    for (const auto& [answer, toast] : cases) {
        ui::forgetToasts();
        backend->reply("User/withdrawCash", answer);
        // The same screen and the same filled fields are reused, and `sent` counts requests across
        // both tries.
        ui::tap(screen->withdrawButton());
        ASSERT_TRUE(waitForCalls("User/withdrawCash", ++sent));
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(toast); }));
        EXPECT_EQ(navigation->topViewController(), screen);
        // The amount must still be there, so the user can retry without typing it again.
        EXPECT_EQ(screen->textField1()->text(), "20");
    }
}

// The user may go back to the wallet while the withdrawal is on its way: whatever its answer,
// it is still told over the screen then shown, and nothing comes back to the withdrawal nor
// leaves the wallet, also when the answer comes before the withdrawal left is deleted.
TEST_F(MoneyViewControllerTest, TheAnswerOfAWithdrawalLeftBeforeItCameIsStillTold) {
    const QPair<Response, QString> answers[] = {
        {Response::envelope(0, ""), "提现成功!"},
        {Response::envelope(5, "余额不足"), "余额不足"},
        {Response::bytes("", "text/html", 502), "连接错误，请检查您的网络连接设置！"},
    };
    // First the screen is deleted before the answer arrives. Then, with deletions kept pending,
    // the answer arrives while the screen still exists.
    for (const bool beforeDeletion : {false, true}) {
        for (const auto& [answer, toast] : answers) {
            SCOPED_TRACE(toast.toStdString() + (beforeDeletion ? " before deletion" : ""));
            QPointer<MoneyViewController> left;
            ASSERT_NO_FATAL_FAILURE(withdrawAndGoBack(answer, beforeDeletion ? &left : nullptr));
            ASSERT_EQ(navigation->topViewController(), wallet);

            backend->releaseHeld();
            if (beforeDeletion) {
                ASSERT_TRUE(ui::waitForRequestsKeepingDeletions());
                // Confirms the second pass really has the answer arriving before the deletion.
                ASSERT_TRUE(left) << "the withdrawal went before its answer came";
            }
            EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(toast); }));
            EXPECT_TRUE(ui::waitForRequestsToFinish());
            // Even on success, the stack must stay root then wallet: an answer to a screen the
            // user left pops nothing.
            EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{root, wallet}));
            // The left screen must still be deleted in the end.
            EXPECT_TRUE(ui::waitUntil([&] { return left.isNull(); }));
            ui::forgetToasts();
        }
    }
}

// A withdrawal the back end never answers ends at the request's deadline, also after the user
// went back to the wallet: the failure is told, and nothing reads the reply that was closed.
TEST_F(MoneyViewControllerTest, AWithdrawalNeverAnsweredIsToldAtItsDeadline) {
    // The deadline is one second, and the held answer is released only after the checks.
    BoundedNetworkAccessManager::setDeadlineForTesting(1000);
    // Records warnings raised during the test, so a read from a closed reply can be detected.
    WarningRecorder warnings;
    ASSERT_NO_FATAL_FAILURE(withdrawAndGoBack(Response::envelope(0, "")));

    EXPECT_TRUE(
        ui::waitUntil([&] { return ui::toasts().contains("连接错误，请检查您的网络连接设置！"); }));
    EXPECT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(navigation->topViewController(), wallet);
    // Such a read produces a "device not open" warning, and none may appear.
    EXPECT_TRUE(WarningRecorder::containing("device not open").isEmpty())
        << WarningRecorder::containing("device not open").join('|').toStdString();
    // Releases the answer only now, after the deadline has already failed the request.
    backend->releaseHeld();
}
