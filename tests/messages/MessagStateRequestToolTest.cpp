/*
 * Checks the shared message-state tool against a fake back end. A request to News/number carries
 * the signed-in user's id as a number, and a successful answer is posted as a MessageUnreadState
 * notification whose object is the unreadNum value. Failed, malformed or dropped answers must post
 * nothing and show no toast. Values are passed on unconverted, without the busy overlay.
 */
#include <QNetworkReply>

#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/MessagStateRequestTool.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

using backend::Response;

class MessagStateRequestToolTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        makeWindow();
        // The id is stored as the string "42", but the body is expected to carry the number 42.
        UserDefaults::standardUserDefaults().setObject("42", "userID");
    }
};

TEST_F(MessagStateRequestToolTest, PostsTheUnreadCount) {
    NotificationRecorder recorder({"MessageUnreadState"});
    backend->replyEnvelope("News/number", "0", "", QJsonObject{{"unreadNum", 7}});
    MessagStateRequestTool::sharedInstance()->requestMsgState();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("MessageUnreadState") == 1; }));
    EXPECT_EQ(recorder.posts[0].object.toInt(), 7);
    EXPECT_EQ(backend->lastApiBody("News/number"), (QJsonObject{{"userId", 42}}));
    // sharedInstance returns one object on every call.
    EXPECT_EQ(MessagStateRequestTool::sharedInstance(), MessagStateRequestTool::sharedInstance());
}

TEST_F(MessagStateRequestToolTest, BadAnswersPostAndShowNothing) {
    Response dropped;
    dropped.dropConnection = true;
    // Covers a non-zero code, a null retObj, a string retObj, unparsable JSON and a dropped
    // connection, each of which must be ignored.
    const Response cases[] = {
        Response::envelope(1, "失败", QJsonObject{{"unreadNum", 3}}),
        Response::envelope(0, "", QJsonValue()),
        Response::envelope(0, "", "3"),
        Response::bytes("{", "application/json"),
        dropped,
    };
    NotificationRecorder recorder({"MessageUnreadState"});
    for (const Response& response : cases) {
        // Clearing the log lets each case wait for its own request.
        backend->clearLog();
        backend->reply("News/number", response);
        MessagStateRequestTool::sharedInstance()->requestMsgState();
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("News/number") >= 1; }));
        // The answer has been handled once the request tool has no reply left.
        ASSERT_TRUE(ui::waitUntil([] {
            return VTNetworkingTool::sharedInstance()->findChildren<QNetworkReply*>().isEmpty();
        }));
    }
    EXPECT_EQ(recorder.count("MessageUnreadState"), 0);
    // Not even the non-zero code's message is toasted.
    EXPECT_TRUE(ui::toasts().isEmpty());
}

TEST_F(MessagStateRequestToolTest, TheCountIsPostedExactlyAsReceived) {
    // A string count stays the string "12", a missing unreadNum posts an invalid value, and 0 is
    // still posted.
    const QPair<QJsonObject, QVariant> cases[] = {
        {{{"unreadNum", "12"}}, QVariant("12")},
        {{}, QVariant()},
        {{{"unreadNum", 0}}, QVariant(0)},
    };
    NotificationRecorder recorder({"MessageUnreadState"});
    for (const auto& [payload, posted] : cases) {
        backend->replyEnvelope("News/number", "0", "", payload);
        // The recorder keeps every post, so each case waits for one more than before.
        const int before = recorder.count("MessageUnreadState");
        MessagStateRequestTool::sharedInstance()->requestMsgState();
        ASSERT_TRUE(
            ui::waitUntil([&] { return recorder.count("MessageUnreadState") == before + 1; }));
        const QVariant object = recorder.posts.last().object;
        // Validity is compared first, because an invalid value and an empty string would read
        // alike through toString.
        EXPECT_EQ(object.isValid(), posted.isValid());
        if (posted.isValid()) {
            EXPECT_EQ(object.toString(), posted.toString());
        }
    }
    // Each request goes without the busy overlay.
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
}
