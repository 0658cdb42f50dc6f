/*
 * Drives the shared login tool against the scripted back end and checks both what it sends to
 * MobileUser/login and how each kind of answer reaches its callbacks. Each test first sets a reply
 * or stored values, then signs in, and records the ids and messages the callbacks report into a
 * SignInOutcome. It then waits until either list gains an entry. The cases cover the five body
 * strings, stored values that are empty, the mapping from answers to an id or a message, and the
 * single shared instance whose busy overlay count returns to zero.
 */
#include <QJsonArray>

#include "platform/UserDefaults.h"
#include "services/ProgressHUD.h"
#include "services/StringMD5.h"
#include "services/VTLoginTool.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

using backend::Response;

namespace {
// Collects what the two login callbacks report. A sign-in counts as finished once either list has
// an entry, so a callback that ran twice would show as a list of two.
struct SignInOutcome {
    QStringList userIds;
    QStringList messages;
    bool done() const { return !userIds.isEmpty() || !messages.isEmpty(); }
};

// Signs in with a fixed mobile number. The callbacks capture the outcome by reference, so the
// caller must keep it alive until done() turns true. The last argument false keeps the busy
// overlay off; the last test passes true and sees the count at 1.
void signIn(SignInOutcome& outcome, const QString& password = "secret") {
    VTLoginTool::shareLoginTool()->LoginWithAccount(
        "13800138000", password, [&outcome](const QString& id) { outcome.userIds << id; },
        [&outcome](const QString& message) { outcome.messages << message; }, false);
}
}  // namespace

class VTLoginToolTest : public AppTest {};

TEST_F(VTLoginToolTest, SendsFiveStringsWithPasswordDigest) {
    // The stored channel and the stored position become three of the body's five strings.
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject("chan-1", "ChannelID");
    defaults.setObject("30.500000", "Latitude");
    defaults.setObject("114.300000", "Longitude");
    // The envelope's id is the number 42, yet the success callback receives the text "42".
    backend->replyEnvelope("MobileUser/login", 0, "", 42);
    SignInOutcome outcome;
    signIn(outcome, "vantiro123");
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.userIds, QStringList{"42"});
    EXPECT_EQ(backend->lastApiBody("MobileUser/login"),
              (QJsonObject{{"mobile", "13800138000"},
                           {"passWord", stringMD5::md5StringWithString("vantiro123")},
                           {"channelID", "chan-1"},
                           {"latitude", "30.500000"},
                           {"longitude", "114.300000"}}));
    // Pins the digest to a literal, so the check does not rest only on the same helper the tool
    // uses.
    EXPECT_EQ(backend->lastApiBody("MobileUser/login").value("passWord").toString(),
              "c29b8a9dd59cdc8757dd2027faeb38f4");
}

TEST_F(VTLoginToolTest, MissingStoredValuesAreSentAsEmptyStrings) {
    // An empty channel and unset position still go out as string keys holding empty text, not as
    // missing keys or nulls.
    UserDefaults::standardUserDefaults().setObject("", "ChannelID");
    // Here the code and the id are text, "0" and "u-7", and they succeed just as numbers do.
    backend->replyEnvelope("MobileUser/login", "0", "", "u-7");
    SignInOutcome outcome;
    // The digest variant sends the given hex text unchanged as passWord. No failure block is
    // given.
    VTLoginTool::shareLoginTool()->LoginWithAccountDigest(
        "13800138000", "0123456789abcdef0123456789abcdef",
        [&outcome](const QString& id) { outcome.userIds << id; }, {}, false);
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.userIds, QStringList{"u-7"});
    const QJsonObject body = backend->lastApiBody("MobileUser/login");
    EXPECT_EQ(body.value("passWord").toString(), "0123456789abcdef0123456789abcdef");
    for (const char* key : {"channelID", "latitude", "longitude"}) {
        ASSERT_TRUE(body.value(key).isString()) << key;
        EXPECT_EQ(body.value(key).toString(), "") << key;
    }
}

TEST_F(VTLoginToolTest, AnswersMapToUserIdOrMessage) {
    struct Case {
        const char* name;
        Response response;
        QString userId;   // expected on success
        QString message;  // expected on failure
    };
    // A dropped connection is a transport fault. It is reported as the message ConnectError, like
    // any answer that is not a usable envelope.
    Response dropped;
    dropped.dropConnection = true;
    // A refused code passes its retMsg through, or empty text when retMsg is absent or not text. A
    // success code whose id is null or an object, an HTML body or a JSON array all end in
    // ConnectError.
    const Case cases[] = {
        {"numeric id", Response::envelope(0, "", 1234567), "1234567", {}},
        {"text code", Response::envelope("0", "", "88"), "88", {}},
        {"refused", Response::envelope(1, "密码错误"), {}, "密码错误"},
        {"refused without message", Response::envelope(-1), {}, ""},
        {"success without id", Response::envelope(0, "", QJsonValue()), {}, "ConnectError"},
        {"success with object id",
         Response::envelope(0, "", QJsonObject{{"a", 1}}),
         {},
         "ConnectError"},
        {"transport", dropped, {}, "ConnectError"},
        {"html", Response::bytes("<html/>", "text/html"), {}, "ConnectError"},
        {"array", Response::bytes("[]", "application/json"), {}, "ConnectError"},
        {"message not text", Response::json({{"retCode", 2}, {"retMsg", QJsonArray{1}}}), {}, ""},
    };
    for (const Case& c : cases) {
        backend->reply("MobileUser/login", c.response);
        SignInOutcome outcome;
        signIn(outcome);
        ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); })) << c.name;
        // Failure cases leave userId as a null QString, while the expected message may be empty
        // but non-null text.
        if (!c.userId.isNull()) {
            EXPECT_EQ(outcome.userIds, QStringList{c.userId}) << c.name;
            EXPECT_TRUE(outcome.messages.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(outcome.messages, QStringList{c.message}) << c.name;
            EXPECT_TRUE(outcome.userIds.isEmpty()) << c.name;
        }
    }
}

TEST_F(VTLoginToolTest, SharedInstanceIsOneAndMissingBlocksAreFine) {
    EXPECT_EQ(VTLoginTool::shareLoginTool(), VTLoginTool::shareLoginTool());
    makeWindow();
    auto* tool = VTNetworkingTool::sharedInstance();
    // Both a success code and a refused code must bring the overlay count back to zero, even with
    // no callbacks given.
    for (const QJsonValue& code : {QJsonValue(0), QJsonValue(1)}) {
        backend->replyEnvelope("MobileUser/login", code, "no", 5);
        // Empty callbacks are accepted. With true the shared networking tool's overlay count is 1
        // straight after the call.
        VTLoginTool::shareLoginTool()->LoginWithAccount("1", "2", {}, {}, true);
        EXPECT_EQ(VTLoginTool::shareLoginTool()->networkingTool(), tool);
        ASSERT_EQ(tool->showHudCount(), 1);
        // The overlay's count falls back to 0 once the answer was handled.
        ASSERT_TRUE(ui::waitUntil([&] { return tool->showHudCount() == 0; }));
    }
}
