/*
 * Checks CheckIdentityTool's shared instance. checkIdentityToolBlock posts User/checkIdentity for
 * the stored userID and places a view named CheckIdentityBlockingView over the window while
 * waiting. From the answer it writes "type", and sometimes "compId", into UserDefaults, then runs
 * the block. SetUp stores userID "42" and type "NO", so each case shows what the answer changed.
 * check() records the blocker's frame right after the call, and whether the blocker still exists
 * inside the block.
 */
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/CheckIdentityTool.h"
#include "support/AppTest.h"

using backend::Response;

class CheckIdentityToolTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        UserDefaults::standardUserDefaults().setObject("42", "userID");
        UserDefaults::standardUserDefaults().setObject("NO", "type");
    }
    // Runs the check and returns the stored "type" as the block saw it.
    QString check() {
        bool done = false;
        QString seen;
        CheckIdentityTool::shareIdentityTool()->checkIdentityToolBlock([&] {
            done = true;
            seen = UserDefaults::standardUserDefaults().stringForKey("type");
            // Looked up inside the block: a non-null result would mean the blocker outlived the
            // answer.
            blockerDuringBlock = window->findChild<QWidget*>("CheckIdentityBlockingView");
        });
        // Runs straight after the call returns, before any answer is handled, so the blocker
        // should already exist.
        if (QWidget* blocker = window->findChild<QWidget*>("CheckIdentityBlockingView"))
            blockedFrame = blocker->geometry();
        EXPECT_TRUE(ui::waitUntil([&] { return done; }));
        return seen;
    }
    Window* window = nullptr;
    QRect blockedFrame;
    QPointer<QWidget> blockerDuringBlock;
};

TEST_F(CheckIdentityToolTest, StoresTheRoleBeforeRunningTheBlock) {
    struct Case {
        QJsonObject retObj;
        const char* type;
        const char* compId;
    } cases[] = {{{{"type", "no"}}, "NO", nullptr},
                 {{{"type", "master"}}, "master", nullptr},
                 {{{"type", "compA"}, {"compId", 5}}, "compA", nullptr},
                 {{{"type", "compB"}, {"compId", 5}}, "compB", "5"}};
    for (const Case& c : cases) {
        // Cleared each round so that a compId stored by an earlier case cannot satisfy a later
        // one.
        UserDefaults::standardUserDefaults().removeObjectForKey("compId");
        backend->replyEnvelope("User/checkIdentity", 0, "", c.retObj);
        EXPECT_EQ(check(), c.type);
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("compId"),
                  c.compId ? QString(c.compId) : QString());
    }
    // The stored userID string "42" is sent as the number 42.
    EXPECT_EQ(backend->lastApiBody("User/checkIdentity"), (QJsonObject{{"userID", 42}}));
    EXPECT_TRUE(ui::toasts().isEmpty());
}

TEST_F(CheckIdentityToolTest, BlocksTheWindowUntilTheAnswerAndTheBlockSeeItGone) {
    backend->replyEnvelope("User/checkIdentity", 0, "", QJsonObject{{"type", "master"}});
    check();
    EXPECT_EQ(blockedFrame, window->rect());
    EXPECT_TRUE(blockerDuringBlock.isNull());
    EXPECT_EQ(window->findChild<QWidget*>("CheckIdentityBlockingView"), nullptr);
}

TEST_F(CheckIdentityToolTest, ARefusalOrAFailureShowsItsToastAndKeepsTheRole) {
    Response dropped;
    dropped.dropConnection = true;
    struct Case {
        Response response;
        QString toast;
    } cases[] = {
        {Response::envelope(3, "账号异常"), "账号异常"},
        {Response::envelope(3), QString()},
        {dropped, "连接错误！请检查网络设置并重试"},
        {Response::bytes("<html>", "text/html"), "连接错误！请检查网络设置并重试"},
    };
    for (const Case& c : cases) {
        backend->reply("User/checkIdentity", c.response);
        // Only the toasts added by this case are compared.
        const qsizetype before = ui::toasts().size();
        EXPECT_EQ(check(), "NO");
        EXPECT_EQ(ui::toasts().mid(before),
                  c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
    }
}

TEST_F(CheckIdentityToolTest, MalformedRolesRemoveTheStoredOne) {
    for (const QJsonValue& payload : {QJsonValue(), QJsonValue("x"), QJsonValue(QJsonArray{}),
                                      QJsonValue(QJsonObject{{"type", QJsonArray{}}})}) {
        // Reset each round so that an empty result proves removal. The payloads are null, a
        // string, an array, and an object whose type is an array.
        UserDefaults::standardUserDefaults().setObject("NO", "type");
        backend->replyEnvelope("User/checkIdentity", 0, "", payload);
        EXPECT_EQ(check(), QString());
    }
}

TEST_F(CheckIdentityToolTest, ASlowAnswerTakesNoTapMeanwhileAndCallsBackOnce) {
    Response slow = Response::envelope(0, "", QJsonObject{{"type", "compB"}, {"compId", 57}});
    // The 300 ms delay keeps the blocker up while the click below lands.
    slow.delayMs = 300;
    backend->reply("User/checkIdentity", slow);
    auto* button = new QPushButton("任务", window);
    button->setGeometry(100, 300, 120, 40);
    button->show();
    int taps = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++taps; });
    int calls = 0;
    CheckIdentityTool::shareIdentityTool()->checkIdentityToolBlock([&] { ++calls; });
    QWidget* target = window->childAt(button->geometry().center());
    // The click goes to whatever child lies over the button's centre, which is the blocker while
    // the answer is pending, so taps stay 0.
    QTest::mouseClick(target ? target : window, Qt::LeftButton, Qt::NoModifier,
                      (target ? target : window)->mapFrom(window, button->geometry().center()));
    EXPECT_EQ(taps, 0);
    ASSERT_TRUE(ui::waitUntil([&] { return calls == 1; }));
    // Waiting for every request to finish shows that the block does not run a second time.
    ui::waitForRequestsToFinish();
    ui::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "compB");
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("compId"), "57");
    // Once the answer has been handled, the button itself is the topmost widget at its centre
    // again.
    target = window->childAt(button->geometry().center());
    EXPECT_EQ(target, button);
    ui::tap(target);
    EXPECT_EQ(taps, 1);
}
