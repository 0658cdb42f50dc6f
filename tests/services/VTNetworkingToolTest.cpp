#include <QJsonArray>

#include "platform/Window.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

using backend::Response;

namespace {
struct Outcome {
    int successes = 0;
    int failures = 0;
    QJsonObject answer;
    bool done() const { return successes + failures > 0; }
};

void send(const QString& method, Outcome& outcome, bool hud = false,
          const QJsonObject& params = {{"userId", 7}}) {
    VTNetworkingTool::sharedInstance()->requestWithHost(
        VTNetworkingTool::apiHost(), method, params, hud, 1,
        [&outcome](const QJsonObject& answer) {
            ++outcome.successes;
            outcome.answer = answer;
        },
        [&outcome] { ++outcome.failures; });
}
}  // namespace

class VTNetworkingToolTest : public AppTest {};

TEST_F(VTNetworkingToolTest, PostsJsonBodyToHostAndMethod) {
    backend->replyEnvelope("Frame/checkUpgrade", 0, "", QJsonObject{{"a", 1}});
    Outcome outcome;
    send("Frame/checkUpgrade", outcome, false, {{"type", 1}, {"versionCode", 30}});
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 1);
    const auto requests = backend->apiRequests("Frame/checkUpgrade");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_TRUE(requests[0].header("Content-Type").startsWith("application/json"));
    EXPECT_EQ(requests[0].json, (QJsonObject{{"type", 1}, {"versionCode", 30}}));
}

TEST_F(VTNetworkingToolTest, EnvelopeSucceedsOnlyForZeroText) {
    struct Case {
        QJsonValue code;
        bool success;
    } cases[] = {{0, true},     {"0", true},   {"00", false}, {" 0", false},
                 {1, false},    {-1, false},   {QJsonValue(), false}, {0.0, true}};
    for (const Case& c : cases) {
        QJsonObject answer{{"retMsg", "m"}};
        if (!c.code.isNull()) answer.insert("retCode", c.code);
        EXPECT_EQ(Envelope::succeeded(answer), c.success) << Envelope::code(answer).toStdString();
    }
    EXPECT_EQ(Envelope::code(QJsonObject{}), "(null)");
}

TEST_F(VTNetworkingToolTest, TransportFaultsCallTheFailureBlockOnce) {
    struct Case {
        const char* name;
        Response response;
    };
    Response html = Response::bytes(R"({"retCode":0})", "text/html");
    Response broken = Response::bytes(R"({"retCode":0)", "application/json");
    Response status = Response::envelope(0);
    status.status = 500;
    Response dropped;
    dropped.dropConnection = true;
    Response array = Response::bytes("[1,2]", "application/json");
    Response plain = Response::bytes(R"({"retCode":"0"})", "text/plain; charset=utf-8");
    const Case cases[] = {{"html", html}, {"broken", broken}, {"status", status},
                          {"dropped", dropped}, {"array", array}};
    for (const Case& c : cases) {
        backend->reply(c.name, c.response);
        Outcome outcome;
        send(c.name, outcome);
        ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); })) << c.name;
        ui::processEvents();
        EXPECT_EQ(outcome.failures, 1) << c.name;
        EXPECT_EQ(outcome.successes, 0) << c.name;
    }
    backend->reply("plain", plain);
    Outcome outcome;
    send("plain", outcome);
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 1);
}

TEST_F(VTNetworkingToolTest, BusyOverlayStaysUntilTheLastRequestEnds) {
    makeWindow();
    Response slow = Response::envelope(0);
    slow.delayMs = 300;
    backend->reply("slow", slow);
    backend->replyEnvelope("fast", 0);
    Outcome a, b;
    send("slow", a, true);
    send("fast", b, true);
    auto* tool = VTNetworkingTool::sharedInstance();
    EXPECT_EQ(tool->showHudCount(), 2);
    ASSERT_TRUE(tool->hud());
    EXPECT_TRUE(tool->hud()->isShowing());
    ASSERT_TRUE(ui::waitUntil([&] { return b.done(); }));
    EXPECT_EQ(tool->showHudCount(), 1);
    EXPECT_TRUE(tool->hud()->isShowing());
    ASSERT_TRUE(ui::waitUntil([&] { return a.done(); }));
    EXPECT_EQ(tool->showHudCount(), 0);
    EXPECT_FALSE(tool->hud()->isShowing());
}

TEST_F(VTNetworkingToolTest, UnsupportedTypeSendsNothing) {
    bool called = false;
    VTNetworkingTool::sharedInstance()->requestWithHost(
        VTNetworkingTool::apiHost(), "x", QJsonObject{}, true, 7,
        [&](const QJsonObject&) { called = true; }, [&] { called = true; });
    ui::processEvents();
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    EXPECT_FALSE(called);
    EXPECT_TRUE(backend->requests().isEmpty());
}
