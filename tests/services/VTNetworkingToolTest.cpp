/*
 * Tests the shared networking tool on several fronts. It checks how the tool posts JSON, how it
 * judges the reply envelope, and how transport faults and oversized or slow answers become one
 * failure call carrying a RequestError kind. It also checks how the busy overlay count follows the
 * requests in flight. Requests go through requestWithHost or post, and their callbacks write into
 * a ToolOutcome that each test polls with ui::waitUntil while events run. A request can be tied to
 * an owner QObject; destroying that owner cancels the request without running any block. Raw
 * servers supply answers the scripted back end cannot give, such as endless or dripping bodies.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

#include "platform/BoundedNetwork.h"
#include "platform/Window.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"
#include "support/RawAnswerServer.h"
#include "support/WarningRecorder.h"

using backend::Response;

namespace {
// Counts both callbacks separately, so a test can catch a block called twice or both blocks
// called. done() turns true after the first call of either.
struct ToolOutcome {
    int successes = 0;
    int failures = 0;
    QJsonObject answer;
    RequestError error;
    bool done() const { return successes + failures > 0; }
};

// Sends with type 1, the type every successful request here uses. UnsupportedTypeSendsNothing
// shows that type 7 sends nothing.
void sendWithTool(const QString& method, ToolOutcome& outcome, bool hud = false,
                  const QJsonObject& params = {{"userId", 7}}) {
    VTNetworkingTool::sharedInstance()->requestWithHost(
        VTNetworkingTool::apiHost(), method, params, hud, 1,
        [&outcome](const QJsonObject& answer) {
            ++outcome.successes;
            outcome.answer = answer;
        },
        [&outcome](const RequestError& error) {
            ++outcome.failures;
            outcome.error = error;
        });
}
}  // namespace

class VTNetworkingToolTest : public AppTest {};

TEST_F(VTNetworkingToolTest, PostsJsonBodyToHostAndMethod) {
    backend->replyEnvelope("Frame/checkUpgrade", 0, "", QJsonObject{{"a", 1}});
    ToolOutcome outcome;
    // The params object becomes the request's JSON body as it is.
    sendWithTool("Frame/checkUpgrade", outcome, false, {{"type", 1}, {"versionCode", 30}});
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
    } cases[] = {{0, true},  {"0", true}, {"00", false},         {" 0", false},
                 {1, false}, {-1, false}, {QJsonValue(), false}, {0.0, true}};
    for (const Case& c : cases) {
        QJsonObject answer{{"retMsg", "m"}};
        // A null code in the table means the key is left out, not set to JSON null.
        if (!c.code.isNull()) answer.insert("retCode", c.code);
        // Success needs a code that reads as the text 0. The number 0, 0.0 and the string "0"
        // pass. "00", " 0", other numbers and a missing code fail.
        EXPECT_EQ(Envelope::succeeded(answer), c.success) << Envelope::code(answer).toStdString();
    }
    // A missing code reads as the text (null), which is what the failure message above prints.
    EXPECT_EQ(Envelope::code(QJsonObject{}), "(null)");
}

TEST_F(VTNetworkingToolTest, TransportFaultsCallTheFailureBlockOnce) {
    struct Case {
        const char* name;
        Response response;
        RequestError::Kind kind;
        int httpStatus;
    };
    // This valid object sent as text/html fails as NotJson. The same kind of body sent as
    // text/plain succeeds below, so here the content type alone decides.
    Response html = Response::bytes(R"({"retCode":0})", "text/html");
    Response broken = Response::bytes(R"({"retCode":0)", "application/json");
    // A well-formed success envelope with status 500 fails on its status, with httpStatus set to
    // 500.
    Response status = Response::envelope(0);
    status.status = 500;
    Response dropped;
    // With no answer at all, the error carries status 0.
    dropped.dropConnection = true;
    Response array = Response::bytes("[1,2]", "application/json");
    Response plain = Response::bytes(R"({"retCode":"0"})", "text/plain; charset=utf-8");
    const Case cases[] = {{"html", html, RequestError::NotJson, 200},
                          {"broken", broken, RequestError::NotJson, 200},
                          {"status", status, RequestError::HttpStatus, 500},
                          {"dropped", dropped, RequestError::NoAnswer, 0},
                          {"array", array, RequestError::NotObject, 200}};
    for (const Case& c : cases) {
        backend->reply(c.name, c.response);
        ToolOutcome outcome;
        sendWithTool(c.name, outcome);
        ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); })) << c.name;
        // Runs queued events after the first call, so a second block call would be counted before
        // the checks.
        ui::processEvents();
        EXPECT_EQ(outcome.failures, 1) << c.name;
        EXPECT_EQ(outcome.successes, 0) << c.name;
        EXPECT_EQ(outcome.error.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.error.httpStatus, c.httpStatus) << c.name;
    }
    // text/plain, even with a charset, is still parsed as JSON and succeeds.
    backend->reply("plain", plain);
    ToolOutcome outcome;
    sendWithTool("plain", outcome);
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 1);
}

// The overlay is counted: each request with the overlay on adds one, each end takes one away, and
// the overlay hides only at zero.
TEST_F(VTNetworkingToolTest, BusyOverlayStaysUntilTheLastRequestEnds) {
    makeWindow();
    Response slow = Response::envelope(0);
    slow.delayMs = 300;
    backend->reply("slow", slow);
    backend->replyEnvelope("fast", 0);
    ToolOutcome a, b;
    sendWithTool("slow", a, true);
    sendWithTool("fast", b, true);
    auto* tool = VTNetworkingTool::sharedInstance();
    EXPECT_EQ(tool->showHudCount(), 2);
    ASSERT_TRUE(tool->hud());
    EXPECT_TRUE(tool->hud()->isShowing());
    // The fast request ends first, so a count of one remains and the overlay stays up.
    ASSERT_TRUE(ui::waitUntil([&] { return b.done(); }));
    EXPECT_EQ(tool->showHudCount(), 1);
    EXPECT_TRUE(tool->hud()->isShowing());
    ASSERT_TRUE(ui::waitUntil([&] { return a.done(); }));
    EXPECT_EQ(tool->showHudCount(), 0);
    EXPECT_FALSE(tool->hud()->isShowing());
}

// A request made for an owner ends with it: no block runs, the busy overlay goes, and the
// other requests in flight still get their answers.
TEST_F(VTNetworkingToolTest, RequestsEndWithTheirOwner) {
    makeWindow();
    Response slow = Response::envelope(0);
    slow.delayMs = 300;
    backend->reply("slow", slow);
    auto* tool = VTNetworkingTool::sharedInstance();
    // The owner lives in a unique_ptr, so that reset() can destroy it while its request is in
    // flight.
    auto owner = std::make_unique<QObject>();
    bool ownedCalled = false;
    tool->post(
        owner.get(), "slow", {}, true, [&](const QJsonObject&) { ownedCalled = true; },
        [&] { ownedCalled = true; });
    ToolOutcome other;
    sendWithTool("slow", other, true);
    EXPECT_EQ(tool->showHudCount(), 2);
    // Destroying the owner cancels its request at once: the count drops to 1 synchronously, before
    // any answer arrives.
    owner.reset();
    EXPECT_EQ(tool->showHudCount(), 1);
    ASSERT_TRUE(ui::waitUntil([&] { return other.done(); }));
    EXPECT_EQ(other.successes, 1);
    EXPECT_FALSE(ownedCalled);
    EXPECT_EQ(tool->showHudCount(), 0);
    EXPECT_FALSE(tool->hud()->isShowing());

    // An owner already gone sends nothing.
    const qsizetype sent = backend->apiRequests("slow").size();
    // After the delete the QPointer yields null. post given that null owner sends nothing and
    // shows no overlay.
    QPointer<QObject> gone = new QObject();
    delete gone.data();
    tool->post(gone.data(), "slow", {}, true, [&](const QJsonObject&) { ownedCalled = true; });
    EXPECT_EQ(tool->showHudCount(), 0);
    ToolOutcome after;
    sendWithTool("slow", after);
    ASSERT_TRUE(ui::waitUntil([&] { return after.done(); }));
    EXPECT_FALSE(ownedCalled);
    // Only the later request reached the back end, which makes one more than before.
    EXPECT_EQ(backend->apiRequests("slow").size(), sent + 1);
}

// An owner that goes while its request waits for the answer, or just as the request fails,
// ends the request without a warning from Qt's reply: no block runs and the overlay goes.
TEST_F(VTNetworkingToolTest, AnOwnersEndCancelsWithoutUpsettingTheReply) {
    // Records Qt warnings for the whole test. Any warning that mentions QNetworkReply fails the
    // test at the end.
    const WarningRecorder warnings;
    makeWindow();
    Response slow = Response::envelope(0);
    slow.delayMs = 300;
    backend->reply("slow", slow);
    Response dropped = Response::envelope(0);
    dropped.dropConnection = true;
    backend->reply("dropped", dropped);
    auto* tool = VTNetworkingTool::sharedInstance();
    bool ownedCalled = false;
    const auto sendFor = [&](QObject* owner, const QString& method) {
        tool->post(
            owner, method, {}, true, [&](const QJsonObject&) { ownedCalled = true; },
            [&] { ownedCalled = true; });
    };

    // Gone while the back end holds the request.
    auto owner = std::make_unique<QObject>();
    sendFor(owner.get(), "slow");
    // Waits until the back end holds the request, so the owner ends while the answer is pending
    // rather than before the send.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("slow") == 1; }));
    owner.reset();
    // Cancelling takes the overlay count down at once, without waiting for the delayed answer.
    EXPECT_EQ(tool->showHudCount(), 0);
    ASSERT_TRUE(ui::waitForRequestsToFinish());

    // Gone as the request fails, before the reply has finished.
    owner = std::make_unique<QObject>();
    sendFor(owner.get(), "dropped");
    // The reply is a child of the tool, so it can be found and hooked before it fails.
    auto* reply = tool->findChild<QNetworkReply*>();
    ASSERT_NE(reply, nullptr);
    // The handler runs in the reply's context and deletes the owner while the reply is still
    // emitting its error.
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [&] { owner.reset(); });
    ASSERT_TRUE(ui::waitUntil([&] { return !owner; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::processEvents();
    EXPECT_FALSE(ownedCalled);
    EXPECT_EQ(tool->showHudCount(), 0);
    const QStringList upset = warnings.containing("QNetworkReply");
    EXPECT_TRUE(upset.isEmpty()) << upset.join('\n').toStdString();
}

// Type 7 is turned down before anything is sent: no overlay count, no block call and no request at
// the back end.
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

namespace {
// A valid answer of about `bytes` bytes: a list of `entries(bytes)` cities, as a big city
// list comes.
const QByteArray kEntry = R"({"bdcode":"131","name":"北京市北京市北京市北京市北京市北京市"})";
// Each entry is counted with one extra byte for the comma that separates it. The list therefore
// stays at or below the requested size, with the envelope's few bytes on top.
qint64 entries(qint64 bytes) {
    return bytes / (kEntry.size() + 1);
}
// Reserves a little beyond the target, so the envelope's head and tail fit without the array
// growing again.
QByteArray bigAnswer(qint64 bytes) {
    QByteArray answer = R"({"retCode":0,"retMsg":"","retObj":[)";
    answer.reserve(bytes + 64);
    for (qint64 i = 0; i < entries(bytes); ++i) {
        if (i > 0) answer.append(',');
        answer.append(kEntry);
    }
    return answer + "]}";
}

// Sends to any host, such as a raw server's base URL, rather than to the API host.
void sendTo(const QString& host, ToolOutcome& outcome, bool hud = false) {
    VTNetworkingTool::sharedInstance()->requestWithHost(
        host, "big", QJsonObject{}, hud, 1, [&outcome](const QJsonObject&) { ++outcome.successes; },
        [&outcome](const RequestError& error) {
            ++outcome.failures;
            outcome.error = error;
        });
}
}  // namespace

TEST_F(VTNetworkingToolTest, AnAnswerOver8MiBFailsAsTheTransportDoes) {
    // Just under the bound: read aside, the block called once with the whole list.
    const QByteArray under = bigAnswer(8 * 1024 * 1024 - 64 * 1024);
    backend->reply("under", Response::bytes(under, "application/json"));
    ToolOutcome fine;
    // This post overload takes no host, reaches the scripted back end by method name alone, and
    // accepts a failure block without arguments.
    VTNetworkingTool::sharedInstance()->post(
        "under", {}, false,
        [&fine](const QJsonObject& answer) {
            ++fine.successes;
            fine.answer = answer;
        },
        [&fine] { ++fine.failures; });
    // Allows twenty seconds, as reading and parsing several megabytes may be slow.
    ASSERT_TRUE(ui::waitUntil([&] { return fine.done(); }, 20000));
    ui::processEvents();
    EXPECT_EQ(fine.successes, 1);
    EXPECT_EQ(fine.failures, 0);
    const QJsonArray list = fine.answer.value("retObj").toArray();
    EXPECT_EQ(list.size(), entries(8 * 1024 * 1024 - 64 * 1024));
    EXPECT_EQ(list.last().toObject().value("bdcode"), "131");

    // Over it by its declared length, or by what arrives of a stream that never ends.
    backend->reply("over", Response::bytes(bigAnswer(9 * 1024 * 1024), "application/json"));
    ToolOutcome over;
    // 9 MiB fails as TooLarge, and the message reports the bound as 8388608 bytes, which is 8 ×
    // 1024 × 1024.
    sendWithTool("over", over);
    ASSERT_TRUE(ui::waitUntil([&] { return over.done(); }, 20000));
    EXPECT_EQ(over.failures, 1);
    EXPECT_EQ(over.error.kind, RequestError::TooLarge) << over.error.describe().toStdString();
    EXPECT_EQ(over.error.describe(), "too large (over 8388608 bytes)");

    // A chunked answer declares no length, so only the bytes actually read can trip the bound.
    RawAnswerServer stream(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
        RawAnswerServer::Endless);
    ToolOutcome endless;
    sendTo(stream.baseUrl(), endless, true);
    ASSERT_TRUE(ui::waitUntil([&] { return endless.done(); }, 20000));
    EXPECT_EQ(endless.failures, 1);
    EXPECT_EQ(endless.error.kind, RequestError::TooLarge);
    // The failure also gives back the request's overlay count.
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    // The app hung up soon after the bound instead of taking the stream in.
    ASSERT_TRUE(ui::waitUntil([&] { return stream.clientHungUp(); }));
    // The bytes written stay far below 64 MiB, which shows the app stopped reading rather than
    // draining the stream.
    EXPECT_LT(stream.bodyBytesWritten(), 64 * 1024 * 1024);

    // A declared length over the bound ends the request before any of the body comes.
    RawAnswerServer promise(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 104857600\r\n\r\n",
        RawAnswerServer::Drip, 1000);
    // The header promises 104857600 bytes (100 MiB) while the body drips one byte a second. Fewer
    // than 5 body bytes means the header alone ended the request.
    ToolOutcome declared;
    sendTo(promise.baseUrl(), declared);
    ASSERT_TRUE(ui::waitUntil([&] { return declared.done(); }));
    EXPECT_EQ(declared.failures, 1);
    EXPECT_EQ(declared.error.kind, RequestError::TooLarge);
    EXPECT_LT(promise.bodyBytesWritten(), 5);
}

TEST_F(VTNetworkingToolTest, AnAnswerThatDripsEndsAtTheOverallBound) {
    makeWindow();
    // One byte every 100 ms never lets the 10 s of silence pass; the overall bound ends it.
    BoundedNetworkAccessManager::setDeadlineForTesting(1500);
    // The promised 100000 bytes at one byte per 100 ms would take far longer than the deadline,
    // yet they stay under the size bound.
    RawAnswerServer drip(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n",
        RawAnswerServer::Drip, 100);
    ToolOutcome outcome;
    sendTo(drip.baseUrl(), outcome, true);
    EXPECT_TRUE(VTNetworkingTool::sharedInstance()->hud()->isShowing());
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.done(); }, 8000));
    EXPECT_EQ(outcome.failures, 1);
    // TimedOut rather than TooLarge shows that the deadline ended the request, not its length.
    EXPECT_EQ(outcome.error.kind, RequestError::TimedOut) << "not cut for its length";
    EXPECT_GT(drip.bodyBytesWritten(), 0) << "the answer was still coming";
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    EXPECT_FALSE(VTNetworkingTool::sharedInstance()->hud()->isShowing());
    ASSERT_TRUE(ui::waitUntil([&] { return drip.clientHungUp(); }));
}
