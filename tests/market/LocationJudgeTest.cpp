/*
 * Tests JudgeBussinessCycleTool's location check. It posts the stored city ID, longitude and
 * latitude to Frame/judgeLocation. On an accepted answer it stores YES or NO under
 * IsInBussinessCycle and posts a BussinessCycle notification. SetUp stores known location values
 * and the marker KEEP, so an untouched flag can be told apart from a written one. The first test
 * runs a table of answers, and the second checks that a late reply to an earlier request changes
 * nothing.
 */
#include "market/JudgeBussinessCycleTool.h"
#include "market/LocationFixtures.h"

using backend::Request;
using backend::Response;
using fixtures::store;
using fixtures::stored;

class LocationJudgeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        store("CityID", "289");
        store("Latitude", "31.230000");
        store("Longitude", "121.470000");
        store("IsInBussinessCycle", "KEEP");
    }
};

TEST_F(LocationJudgeTest, StoresTheAnswerOfTheServer) {
    struct Case {
        const char* name;
        Response answer;
        QString flag;  // "KEEP": unchanged and nothing posted
    } cases[] = {
        {"1", Response::envelope(0, "", 1), "YES"},
        {"\"1\"", Response::envelope("0", "", "1"), "YES"},
        {"2", Response::envelope(0, "", 2), "NO"},
        {"0", Response::envelope(0, "", 0), "NO"},
        {"null", Response::envelope(0, "", QJsonValue::Null), "NO"},
        {"object", Response::envelope(0, "", QJsonObject{{"a", 1}}), "NO"},
        {"refused", Response::envelope(1, "no", 1), "KEEP"},
        {"no retCode", Response::json({{"retObj", 1}}), "KEEP"},
        {"server error", Response::bytes("oops", "text/html", 500), "KEEP"},
        {"broken json", Response::bytes("{\"retCode\":0,", "application/json"), "KEEP"},
        {"empty body", Response::bytes("", "application/json"), "KEEP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is reset for every case and a fresh recorder made, so one case's result cannot
        // leak into the next.
        store("IsInBussinessCycle", "KEEP");
        backend->reply("Frame/judgeLocation", c.answer);
        NotificationRecorder recorder({"BussinessCycle"});
        JudgeBussinessCycleTool::shareJudgeTool()->isUserLocationInBussinessCycle();
        if (c.flag != "KEEP") {
            ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("BussinessCycle") == 1; }));
        } else {
            // For unchanged cases, all pending requests are finished first, so the absence of a
            // notification is not just a wait that ended too soon.
            ASSERT_TRUE(fixtures::flushRequests(*backend));
            EXPECT_EQ(recorder.count("BussinessCycle"), 0);
        }
        EXPECT_EQ(stored("IsInBussinessCycle"), c.flag);
    }
    // The stored city ID string "289" is sent as the number 289, while latitude and longitude are
    // sent as the stored strings.
    EXPECT_EQ(
        backend->lastApiBody("Frame/judgeLocation"),
        (QJsonObject{{"citycode", 289}, {"longitude", "121.470000"}, {"latitude", "31.230000"}}));
}

TEST_F(LocationJudgeTest, AnAnswerToAnEarlierQuestionIsDropped) {
    int asked = 0;
    backend->onApi("Frame/judgeLocation", [&asked](const Request&) {
        // The first request is answered 1 (YES) after 300 ms, and every later one is answered 0
        // (NO) at once.
        Response r = Response::envelope(0, "", ++asked == 1 ? 1 : 0);
        if (asked == 1) r.delayMs = 300;
        return r;
    });
    NotificationRecorder recorder({"BussinessCycle"});
    JudgeBussinessCycleTool::shareJudgeTool()->isUserLocationInBussinessCycle();
    // The second check starts only after the first has reached the server, so both are in flight
    // together.
    ASSERT_TRUE(ui::waitUntil([&] { return asked == 1; }));
    JudgeBussinessCycleTool::shareJudgeTool()->isUserLocationInBussinessCycle();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("BussinessCycle") == 1; }));
    EXPECT_EQ(stored("IsInBussinessCycle"), "NO");
    // The late answer of the first question comes before a later, slower one and changes
    // nothing.
    ASSERT_TRUE(fixtures::flushRequests(*backend, 600));
    EXPECT_EQ(recorder.count("BussinessCycle"), 1);
    EXPECT_EQ(stored("IsInBussinessCycle"), "NO");
}
