/*
 * Tests the feedback screen that row 0 of section 2 of the "我的" tab opens. SetUp waits until the
 * screen is on top and its text view shows; submit() taps the one "提交" button, and answered(n)
 * waits until the feedback API has been called n times in total and every request has finished.
 * The tests cover the hint and the texts refused before sending, a refusal, a failed request and
 * an accepted one, answers that arrive after the screen is gone, and how a long refusal text is
 * cut to fit its toast.
 */
#include <QLabel>

#include "account/FeedbackViewController.h"
#include "account/SignedInTabs.h"
#include "account/TextInput.h"
#include "platform/TextView.h"
#include "services/ProgressHUD.h"
#include "shell/CustomNaviBar.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
constexpr const char* kFeedback = "MobileBusi/AddFeedback";
}

// The feedback screen as the "我的" tab opens it.
class FeedbackViewControllerTest : public SignedInTabsTest {
protected:
    void SetUp() override {
        SignedInTabsTest::SetUp();
        install();
        ASSERT_NE(my, nullptr);
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 0}));
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<FeedbackViewController*>(top()); }));
        screen = qobject_cast<FeedbackViewController*>(top());
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(screen->textView()); }));
    }
    void submit() {
        const auto found = ui::findAllByText<QAbstractButton>(window, "提交");
        // More than one "提交" button on the window would make the tap ambiguous, so exactly one is
        // required.
        ASSERT_EQ(found.size(), 1);
        ui::tapOnWindow(found.first());
    }
    // `count` is the running total of feedback calls, so each test passes 1, 2, 3 in turn.
    bool answered(int count) {
        return ui::waitUntil([&] { return backend->apiCount(kFeedback) == count; }) &&
               ui::waitForRequestsToFinish();
    }

    // Turns null when the screen is deleted, which the tests read as "the screen is gone".
    QPointer<FeedbackViewController> screen;
};

TEST_F(FeedbackViewControllerTest, HintFollowsTheTextAndBadTextsAreRefused) {
    EXPECT_TRUE(navigation->hidesBottomBarForTop());
    EXPECT_EQ(ui::textOf(screen->customNavBar()->titleLabel()), "意见反馈");
    // The text view's frame in window coordinates, under the custom navigation bar.
    EXPECT_EQ(ui::frameInWindow(screen->textView()), QRect(12, 84, 351, 150));
    QLabel* hint = screen->placeHolderLabel();
    EXPECT_EQ(hint->text(), "请输入您的反馈信息");
    EXPECT_TRUE(ui::isShown(hint));

    submit();
    EXPECT_TRUE(ui::toasts().contains("反馈内容不能为空！"));

    inputText(screen->textView(), "好");
    EXPECT_FALSE(ui::isShown(hint));
    // Setting the text in code must also bring the hint back, not only typing.
    screen->textView()->setText("");
    EXPECT_TRUE(ui::isShown(hint));

    screen->textView()->setText("很好用" + QString::fromUtf8("\xF0\x9F\x98\x80") + "谢谢");
    submit();
    EXPECT_TRUE(ui::toasts().contains("反馈内容不能包含表情符号！"));
    // Events are run first, so that a request already queued would be counted.
    ui::processEvents();
    // Neither the empty text nor the one with the escaped sequence reached the back end.
    EXPECT_EQ(backend->apiCount(kFeedback), 0);
}

TEST_F(FeedbackViewControllerTest, SendsTheTextAsTypedAndClosesOnlyWhenAccepted) {
    // A refusal shows the back end's message and keeps the text; a failed request says so.
    backend->replyEnvelope(kFeedback, 3, "今天已反馈过");
    // Leading spaces and 6000 characters are kept: the body checked below must hold this exact
    // text.
    const QString text = "   " + QString("意见").repeated(3000);
    screen->textView()->setText(text);
    submit();
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(ui::toasts().contains("今天已反馈过"));
    // A refusal keeps both the typed text and the screen.
    EXPECT_EQ(screen->textView()->text(), text);
    EXPECT_EQ(top(), screen);

    Response broken = Response::envelope(0);
    // An HTTP 502 fails the request whatever the envelope holds, and the connection message is
    // shown.
    broken.status = 502;
    backend->reply(kFeedback, broken);
    submit();
    ASSERT_TRUE(answered(2));
    EXPECT_TRUE(ui::toasts().contains("连接服务器异常，请检查网络后重试"));
    EXPECT_EQ(top(), screen);

    // "retCode" 0 as a number counts as success.
    backend->replyEnvelope(kFeedback, 0, "ok");
    submit();
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(backend->lastApiBody(kFeedback),
              (QJsonObject{{"userId", "10001"}, {"content", text}}));
    EXPECT_TRUE(ui::toasts().contains("反馈成功"));
    // After success the screen pops back to the "我的" tab's root.
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));
}

// A screen closed by the app while its feedback is on its way (the user cannot reach it under
// the busy overlay): whatever comes back is still told.
TEST_F(FeedbackViewControllerTest, WhatComesBackAfterTheScreenWentIsStillTold) {
    Response broken = Response::envelope(0);
    broken.status = 502;
    const struct Case {
        const char* name;
        Response answer;
        QString toast;
    } cases[] = {
        {"accepted", Response::envelope(0), "反馈成功"},
        {"refused", Response::envelope(3, "今天已反馈过"), "今天已反馈过"},
        {"failed", broken, "连接服务器异常，请检查网络后重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        // A screen closed in an earlier round is opened again for this one.
        if (!screen) {
            ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 0}));
            ASSERT_TRUE(
                ui::waitUntil([&] { return qobject_cast<FeedbackViewController*>(top()); }));
            screen = qobject_cast<FeedbackViewController*>(top());
        }
        screen->textView()->setText("意见");
        // The answer is held back until releaseHeld(), so the screen can be closed while its
        // request is in flight.
        backend->holdBack(kFeedback, c.answer);
        submit();
        // Closing waits until the request is held, so the pop always comes while it is
        // outstanding.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        navigation->popToRootViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));

        backend->releaseHeld();
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // Each outcome is still told after its screen went, and the stack stays at the tab's root.
        EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        EXPECT_EQ(top(), my);
    }
}

// The back end's refusal text is shown as a toast the window can hold: a long one is cut to
// its first characters and "…", so that even megabytes of text leave the window free.
TEST_F(FeedbackViewControllerTest, ARefusalTextTooLongForTheScreenIsCutInItsToast) {
    // Twelve characters; in the huge case the toast keeps these 12 plus 107, that is 119, then
    // "…".
    const QString head = "今天已反馈过，请明天再来";
    const struct Case {
        const char* name;
        QString message;
        QString shown;
    } cases[] = {
        {"short", head, head},
        {"as long as a toast holds", QString("好").repeated(120), QString("好").repeated(120)},
        {"one more", QString("好").repeated(121), QString("好").repeated(119) + "…"},
        // A character outside the first plane is never split.
        {"a pair at the cut", QString("好").repeated(118) + "😀好好",
         QString("好").repeated(118) + "…"},
        // 7.5 MB of UTF-8, under the bound of an answer.
        {"huge", head + QString("长").repeated(2500000), head + QString("长").repeated(107) + "…"},
    };
    screen->textView()->setText("意见");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        ui::forgetToasts();
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        backend->replyEnvelope(kFeedback, 3, c.message);
        submit();
        // Running total: the i-th case is the (i + 1)-th feedback call.
        ASSERT_TRUE(answered(i + 1));
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.shown); }));
        // Each toast's label must lie wholly inside the window.
        for (ProgressHUD* toast : window->findChildren<ProgressHUD*>("Toast"))
            EXPECT_TRUE(window->rect().contains(
                ui::frameInWindow(toast->findChild<QLabel*>("ProgressHUDLabel"))));
        EXPECT_EQ(top(), screen);
    }
}
