/*
 * Tests the upgrade check against the fake backend. check() runs upgradeYes on a local
 * VTCheckUpgrade, with yes and no blocks that record into an UpgradeOutcome, and the tests wait
 * for a block to fire. They cover the posted JSON body and which block each returned payload
 * selects. They also cover that refusals, null payloads, dropped connections and malformed JSON
 * call neither block, and the busy overlay count on the shared networking tool.
 */
#include "services/ProgressHUD.h"
#include "services/VTCheckUpgrade.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

using backend::Response;

namespace {
// The outcome counts each block's calls; a yes call also records the forced flag and the version
// name.
struct UpgradeOutcome {
    int yes = 0;
    int no = 0;
    bool forced = false;
    QString versionName;
};

// The VTCheckUpgrade object ends when this returns, while the answer comes later. The tests still
// expect the blocks to run, so the outcome must outlive the wait, and callers keep it on their own
// stack until then.
void check(UpgradeOutcome& outcome, bool hud = false) {
    VTCheckUpgrade upgrade;
    upgrade.setIsShowHud(hud);
    upgrade.upgradeYes(
        [&outcome](bool forced, const QString& name) {
            ++outcome.yes;
            outcome.forced = forced;
            outcome.versionName = name;
        },
        [&outcome] { ++outcome.no; });
}
}  // namespace

class VTCheckUpgradeTest : public AppTest {};

TEST_F(VTCheckUpgradeTest, PostsTypeAndVersionCodeAsNumbers) {
    backend->replyEnvelope("Frame/checkUpgrade", 0, "", QJsonObject{{"status", 0}});
    UpgradeOutcome outcome;
    check(outcome);
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.no == 1; }));
    const auto requests = backend->apiRequests("Frame/checkUpgrade");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_TRUE(requests[0].header("Content-Type").startsWith("application/json"));
    // Both values must be posted as JSON numbers, not strings.
    EXPECT_EQ(requests[0].json, (QJsonObject{{"type", 1}, {"versionCode", 30}}));
}

// Only a numeric status of 1 leads to the yes block. The force flag counts whether it is the text
// "1" or the number 1. A missing flag means not forced, and a version name that is not text comes
// back empty. Status 2, the text "1", null, or a payload that is not an object all lead to the no
// block.
TEST_F(VTCheckUpgradeTest, AnswersCallTheRightBlock) {
    struct Case {
        const char* name;
        QJsonValue retObj;
        int yes, no;
        bool forced;
        QString versionName;
    };
    const Case cases[] = {
        {"forced text", QJsonObject{{"status", 1}, {"isForceUpgrade", "1"}, {"versionName", "3.1"}},
         1, 0, true, "3.1"},
        {"forced number", QJsonObject{{"status", 1}, {"isForceUpgrade", 1}, {"versionName", "3.2"}},
         1, 0, true, "3.2"},
        {"optional", QJsonObject{{"status", 1}, {"isForceUpgrade", "0"}, {"versionName", "3.3"}}, 1,
         0, false, "3.3"},
        {"flag missing", QJsonObject{{"status", 1}}, 1, 0, false, ""},
        {"name not text", QJsonObject{{"status", 1}, {"versionName", QJsonValue()}}, 1, 0, false,
         ""},
        {"none", QJsonObject{{"status", 2}}, 0, 1, false, ""},
        {"status text", QJsonObject{{"status", "1"}}, 0, 1, false, ""},
        {"status null", QJsonObject{{"status", QJsonValue()}}, 0, 1, false, ""},
        {"payload not an object", QJsonValue("x"), 0, 1, false, ""},
    };
    for (const Case& c : cases) {
        backend->replyEnvelope("Frame/checkUpgrade", 0, "", c.retObj);
        UpgradeOutcome outcome;
        check(outcome);
        ASSERT_TRUE(ui::waitUntil([&] { return outcome.yes + outcome.no > 0; })) << c.name;
        EXPECT_EQ(outcome.yes, c.yes) << c.name;
        EXPECT_EQ(outcome.no, c.no) << c.name;
        EXPECT_EQ(outcome.forced, c.forced) << c.name;
        EXPECT_EQ(outcome.versionName, c.versionName) << c.name;
    }
}

TEST_F(VTCheckUpgradeTest, RefusalsAndFailuresCallNothing) {
    Response dropped;
    dropped.dropConnection = true;
    // Covers a refused envelope with code 1, a null payload, a dropped connection, and a JSON body
    // cut off after "{".
    const Response responses[] = {Response::envelope(1, "err", QJsonObject{{"status", 1}}),
                                  Response::envelope(QJsonValue()), dropped,
                                  Response::bytes("{", "application/json")};
    makeWindow();
    auto* tool = VTNetworkingTool::sharedInstance();
    for (const Response& response : responses) {
        backend->reply("Frame/checkUpgrade", response);
        UpgradeOutcome outcome;
        // With the overlay on, its count falls back to 0 once the answer was handled.
        check(outcome, true);
        // The overlay count is already 1 when check returns, so the overlay starts before the
        // request is answered.
        ASSERT_EQ(tool->showHudCount(), 1);
        ASSERT_TRUE(ui::waitUntil([&] { return tool->showHudCount() == 0; }));
        EXPECT_EQ(outcome.yes + outcome.no, 0);
    }
}

TEST_F(VTCheckUpgradeTest, BusyOverlayFollowsTheSetting) {
    makeWindow();
    Response slow = Response::envelope(0, "", QJsonObject{{"status", 0}});
    // The 200 ms delay keeps the request pending long enough to see the count at 1.
    slow.delayMs = 200;
    backend->reply("Frame/checkUpgrade", slow);
    UpgradeOutcome outcome;
    check(outcome, true);
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 1);
    ASSERT_TRUE(ui::waitUntil([&] { return outcome.no == 1; }));
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
}

// A refused check is silent: its message shows nowhere, also when the check asked with the
// overlay on.
TEST_F(VTCheckUpgradeTest, ARefusedCheckShowsNoToast) {
    makeWindow();
    backend->reply("Frame/checkUpgrade",
                   Response::envelope(1, "版本服务维护中", QJsonObject{{"status", 1}}));
    UpgradeOutcome outcome;
    check(outcome, true);
    ASSERT_TRUE(
        ui::waitUntil([] { return VTNetworkingTool::sharedInstance()->showHudCount() == 0; }));
    // An extra event pass lets any toast queued after the overlay closed appear before the toast
    // list is checked.
    ui::processEvents();
    EXPECT_TRUE(ui::toasts().isEmpty());
    EXPECT_EQ(outcome.yes + outcome.no, 0);
}
