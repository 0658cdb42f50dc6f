#include <QLoggingCategory>
#include <QPointer>

#include "platform/Window.h"
#include "services/ProgressHUD.h"
#include "services/Sender.h"
#include "services/SessionRefusals.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
QStringList netLog;

void keepNetLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QString::fromUtf8(context.category) == "vantiro.net") netLog.append(message);
}

// What reached the blocks of one request.
struct SendOutcome {
    int done = 0;
    int refused = 0;
    int failed = 0;
    RequestError error;
    int total() const { return done + refused + failed; }
};

Response late(const QJsonValue& code, const QString& message = QString()) {
    Response response = Response::envelope(code, message);
    response.delayMs = 300;
    return response;
}

void sendThrough(const Sender& api, const QString& path, SendOutcome& outcome,
                 bool detached = false) {
    // Sent when `request` goes, at the end of this function.
    auto&& request = api.post(path, {{"userId", 7}});
    request.overlay()
        .done([&outcome](const QJsonObject&) { ++outcome.done; })
        .refused([&outcome](const QJsonObject&) { ++outcome.refused; })
        .fail([&outcome](const RequestError& error) {
            ++outcome.failed;
            outcome.error = error;
        });
    if (detached) request.detached();
}
}  // namespace

class SenderTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        netLog.clear();
        previous_ = qInstallMessageHandler(keepNetLog);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        AppTest::TearDown();
    }
    VTNetworkingTool* tool() const { return VTNetworkingTool::sharedInstance(); }

private:
    QtMessageHandler previous_ = nullptr;
};

// Accepted, refused and failed answers each reach their own block once; a refusal shows its
// message and is logged with its path and code, never with the body that was sent.
TEST_F(SenderTest, EachOutcomeReachesItsBlock) {
    makeWindow();
    backend->replyEnvelope("User/ok", 0, "", QJsonObject{{"a", 1}});
    backend->replyEnvelope("User/no", "41", "余额不足");
    Response status = Response::envelope(0);
    status.status = 500;
    backend->reply("User/broken", status);
    Sender api;
    SendOutcome ok, no, broken;
    sendThrough(api, "User/ok", ok);
    sendThrough(api, "User/no", no);
    sendThrough(api, "User/broken", broken);
    ASSERT_TRUE(ui::waitUntil([&] { return ok.total() && no.total() && broken.total(); }));
    ui::processEvents();
    EXPECT_EQ((std::array{ok.done, ok.refused, ok.failed}), (std::array{1, 0, 0}));
    EXPECT_EQ((std::array{no.done, no.refused, no.failed}), (std::array{0, 1, 0}));
    EXPECT_EQ((std::array{broken.done, broken.refused, broken.failed}), (std::array{0, 0, 1}));
    EXPECT_EQ(broken.error.kind, RequestError::HttpStatus);
    EXPECT_EQ(broken.error.httpStatus, 500);
    EXPECT_EQ(ui::toasts(), QStringList{"余额不足"});
    EXPECT_TRUE(netLog.contains("request refused: /API/User/no - code 41"))
        << netLog.join('\n').toStdString();
    for (const QString& line : netLog) EXPECT_FALSE(line.contains("userId")) << line.toStdString();
    EXPECT_EQ(backend->lastApiBody("User/ok"), (QJsonObject{{"userId", 7}}));
    EXPECT_EQ(tool()->showHudCount(), 0);
}

// A toast stays about a second: one that has gone again before the test looks (a busy
// machine can take that long to come back to it) was still told.
TEST_F(SenderTest, ARefusalToastGoneBeforeTheTestLooksWasStillTold) {
    Window* window = makeWindow();
    backend->replyEnvelope("User/no", 3, "稍后再试");
    Sender api;
    bool refused = false;
    api.post("User/no", {}).refusalSeconds(0.01).refused([&](const QJsonObject&) {
        refused = true;
    });
    ASSERT_TRUE(ui::waitUntil([&] { return refused; }));
    ASSERT_TRUE(
        ui::waitUntil([&] { return window->findChildren<ProgressHUD*>("Toast").isEmpty(); }));
    EXPECT_TRUE(ui::toastsOnScreen().isEmpty());
    EXPECT_EQ(ui::toasts(), QStringList{"稍后再试"});
}

// `answered` takes the refused answer itself: no toast, but the refusal is still logged.
TEST_F(SenderTest, AnsweredTakesRefusalsWithoutToast) {
    makeWindow();
    backend->replyEnvelope("User/no", 3, "不行");
    Sender api;
    QJsonObject got;
    api.post("User/no", {}).answered([&](const QJsonObject& answer) { got = answer; });
    ASSERT_TRUE(ui::waitUntil([&] { return !got.isEmpty(); }));
    EXPECT_EQ(got.value("retMsg").toString(), "不行");
    EXPECT_TRUE(ui::toasts().isEmpty());
    EXPECT_TRUE(netLog.contains("request refused: /API/User/no - code 3"));
}

// The end of the sender cancels what it still runs: no block, and the busy overlay's count
// falls by its share at once, while another sender's request goes on.
TEST_F(SenderTest, RequestsEndWithTheSender) {
    makeWindow();
    backend->reply("User/slow", late(0));
    backend->reply("User/slowNo", late(5, "拒绝"));
    auto api = std::make_unique<Sender>();
    SendOutcome owned, refusedOwned;
    sendThrough(*api, "User/slow", owned);
    sendThrough(*api, "User/slowNo", refusedOwned);
    Sender other;
    SendOutcome kept;
    sendThrough(other, "User/slow", kept);
    EXPECT_EQ(tool()->showHudCount(), 3);
    api.reset();
    EXPECT_EQ(tool()->showHudCount(), 1);
    ASSERT_TRUE(ui::waitUntil([&] { return kept.total() > 0; }));
    ui::processEvents();
    EXPECT_EQ(kept.done, 1);
    EXPECT_EQ(owned.total() + refusedOwned.total(), 0);
    EXPECT_TRUE(ui::toasts().isEmpty());
    EXPECT_EQ(tool()->showHudCount(), 0);
    ASSERT_TRUE(tool()->hud());
    EXPECT_FALSE(tool()->hud()->isShowing());
}

// A detached request runs to its end after its sender went: the refusal toast (a window's
// effect) still shows, the overlay ends with the answer, and no block of the owner runs.
TEST_F(SenderTest, DetachedRequestsOutliveTheSenderWithWindowEffectsOnly) {
    makeWindow();
    backend->reply("User/slowNo", late(5, "已经离开"));
    backend->reply("User/slow", late(0));
    auto api = std::make_unique<Sender>();
    SendOutcome refused, accepted;
    sendThrough(*api, "User/slowNo", refused, true);
    sendThrough(*api, "User/slow", accepted, true);
    api.reset();
    EXPECT_EQ(tool()->showHudCount(), 2);
    ASSERT_TRUE(ui::waitUntil([&] { return tool()->showHudCount() == 0; }));
    EXPECT_EQ(backend->apiCount("User/slowNo"), 1);
    EXPECT_EQ(ui::toasts(), QStringList{"已经离开"});
    EXPECT_EQ(refused.total() + accepted.total(), 0);

    // Toasts of its own are the window's too.
    backend->replyEnvelope("User/ok", 0);
    auto leaving = std::make_unique<Sender>();
    leaving->post("User/slowNo", {}).detached().refusalText("提交失败");
    leaving->post("User/ok", {})
        .detached()
        .doneToast("反馈成功", 1.5)
        .done([&](const QJsonObject&) { ++accepted.done; });
    leaving.reset();
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("提交失败"); }));
    EXPECT_TRUE(ui::toasts().contains("反馈成功"));
    EXPECT_EQ(accepted.done, 0);

    // While the sender lives, a detached request's blocks run as any other's.
    Sender alive;
    SendOutcome outcome;
    sendThrough(alive, "User/slow", outcome, true);
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.done == 1; }));
}

// What a detached request does beyond its owner runs also after the sender went, before the
// owner's blocks while the sender lives; a refusal runs neither.
TEST_F(SenderTest, DetachedRequestsDoWhatLiesBeyondTheirOwnerAlsoAfterIt) {
    makeWindow();
    backend->reply("User/slow", late(0));
    backend->reply("User/slowNo", late(5, "拒绝"));
    Response dropped = Response::envelope(0);
    dropped.delayMs = 300;
    dropped.dropConnection = true;
    backend->reply("User/dropped", dropped);
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "sender gone" : "sender alive");
        auto api = std::make_unique<Sender>();
        QStringList order;
        const auto sendTo = [&](const QString& path) {
            api->post(path, {})
                .detached()
                .doneEvenIfGone([&order, path](const QJsonObject&) { order << "anyway " + path; })
                .failEvenIfGone([&order, path](const RequestError& error) {
                    order << "anyway failed " + path;
                    EXPECT_EQ(error.kind, RequestError::NoAnswer);
                })
                .done([&order, path](const QJsonObject&) { order << "owner " + path; })
                .fail([&order, path] { order << "owner failed " + path; });
        };
        sendTo("User/slow");
        sendTo("User/slowNo");
        sendTo("User/dropped");
        if (leaves) api.reset();
        ASSERT_TRUE(ui::waitUntil([&] { return order.size() >= (leaves ? 2 : 4); }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        EXPECT_EQ(order.size(), leaves ? 2 : 4) << order.join(", ").toStdString();
        for (const QString& path : {QString("User/slow"), QString("failed User/dropped")}) {
            ASSERT_TRUE(order.contains("anyway " + path));
            if (!leaves) {
                EXPECT_LT(order.indexOf("anyway " + path), order.indexOf("owner " + path));
            }
        }
    }
}

// A view the request holds (a cover that keeps taps off the window while it asks) is gone
// before any block runs with its outcome, and with the request however else it ends: with
// its sender, or dropped while it waited for a sign-in that was refused.
TEST_F(SenderTest, AHeldViewGoesBeforeTheBlocksAndWithTheRequestHoweverItEnds) {
    Window* window = makeWindow();
    backend->reply("User/ok", late(0));
    backend->reply("User/no", late(5, "拒绝"));
    Response dropped = late(0);
    dropped.dropConnection = true;
    backend->reply("User/dropped", dropped);
    backend->reply("User/noSession", late(1, "请先登录"));
    QObject keeper;
    SessionRefusals::shared()->setKeeper(&keeper, [] { return true; });
    enum class End { Answered, Refused, Failed, SenderGone, Dropped };
    const struct Case {
        const char* path;
        End end;
    } cases[] = {{"User/ok", End::Answered},
                 {"User/no", End::Refused},
                 {"User/dropped", End::Failed},
                 {"User/ok", End::SenderGone},
                 {"User/noSession", End::Dropped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto api = std::make_unique<Sender>();
        QPointer<QWidget> cover = new QWidget(window);
        bool coverWhenTold = true;
        int told = 0;
        const auto tell = [&] {
            coverWhenTold = !cover.isNull();
            ++told;
        };
        api->post(c.path, {})
            .blocking(cover)
            .done([&](const QJsonObject&) { tell(); })
            .refused([&](const QJsonObject&) { tell(); })
            .fail([&] { tell(); });
        EXPECT_FALSE(cover.isNull()) << "held while the request runs";
        if (c.end == End::SenderGone) {
            api.reset();
        } else if (c.end == End::Dropped) {
            ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount(c.path) == 1; }));
            ASSERT_TRUE(ui::waitForRequestsToFinish());
            EXPECT_FALSE(cover.isNull()) << "held while it waits for the sign-in";
            SessionRefusals::shared()->drop();
        } else {
            ASSERT_TRUE(ui::waitUntil([&] { return told > 0; }));
            EXPECT_FALSE(coverWhenTold);
        }
        ASSERT_TRUE(ui::waitUntil([&] { return cover.isNull(); }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_EQ(told, c.end == End::SenderGone || c.end == End::Dropped ? 0 : 1);
    }
}
