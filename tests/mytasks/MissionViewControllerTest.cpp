#include <QJsonArray>

#include "mytasks/MissionViewController.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

using backend::Response;

namespace {
QJsonArray cases(int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i) list.append(QJsonObject{{"instanceId", QString::number(i)}});
    return list;
}

Response page(const QJsonValue& retObj, int delayMs = 0) {
    Response r = Response::envelope(0, "", retObj);
    r.delayMs = delayMs;
    return r;
}
}  // namespace

class MissionViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UserDefaults::standardUserDefaults().setObject("7", "userID");
        window = makeWindow();
        mission = new MissionViewController();
        navigation = new NavigationController(mission);
        window->setRootViewController(navigation);
        ui::processEvents();
    }
    void refresh(bool withHud) {
        NotificationCenter::defaultCenter().post("MissionRefreshNoti", withHud);
    }
    // The busy overlay goes when the answer has been handled.
    bool answered(int requests) {
        return ui::waitUntil([&] {
            return backend->apiCount("Case/getMyCase") == requests &&
                   VTNetworkingTool::sharedInstance()->showHudCount() == 0;
        });
    }
    void loadPages(int pages) {
        backend->reply("Case/getMyCase", page(QJsonObject{{"caseList", cases(20)}}));
        for (int i = 0; i < pages; ++i) {
            const int before = backend->apiCount("Case/getMyCase");
            mission->callGetMyCaseType(1, false);
            ASSERT_TRUE(ui::waitUntil([&] { return mission->pageArray()[0] == i + 1; }));
            ASSERT_EQ(backend->apiCount("Case/getMyCase"), before + 1);
        }
    }

    Window* window = nullptr;
    MissionViewController* mission = nullptr;
    NavigationController* navigation = nullptr;
};

TEST_F(MissionViewControllerTest, HidesTheSystemBarWhenItsViewLoads) {
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

TEST_F(MissionViewControllerTest, RefreshAsksForTheFirstPageOfTheShownListWithTheGivenOverlay) {
    UserDefaults::standardUserDefaults().setObject("440300", "CityID");
    loadPages(2);
    EXPECT_EQ(mission->pageArray(), (QList<qint64>{2, 0, 0, 0}));

    for (bool withHud : {true, false}) {
        SCOPED_TRACE(withHud);
        backend->reply("Case/getMyCase", page(QJsonObject{{"caseList", cases(3)}}, 300));
        const int before = backend->apiCount("Case/getMyCase");
        refresh(withHud);
        ASSERT_TRUE(
            ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == before + 1; }));
        EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), withHud ? 1 : 0);
        EXPECT_EQ(
            backend->lastApiBody("Case/getMyCase"),
            (QJsonObject{
                {"userId", 7}, {"type", 1}, {"index", 0}, {"count", 20}, {"cityCode", 440300}}));
        EXPECT_EQ(mission->pageArray(), (QList<qint64>{0, 0, 0, 0}));
        ASSERT_TRUE(ui::waitUntil([&] { return mission->pageArray()[0] == 1; }));
        EXPECT_EQ(mission->pageArray(), (QList<qint64>{1, 0, 0, 0}));
    }
}

TEST_F(MissionViewControllerTest, EmptyRefusedOrMalformedPagesLeaveThePageCount) {
    loadPages(1);
    const QJsonValue answers[] = {QJsonObject{{"caseList", QJsonArray{}}},
                                  QJsonObject{{"caseList", "x"}},
                                  QJsonObject{},
                                  QJsonValue(),
                                  QJsonValue("text"),
                                  QJsonArray{1, 2}};
    int sent = backend->apiCount("Case/getMyCase");
    for (const QJsonValue& retObj : answers) {
        backend->reply("Case/getMyCase", page(retObj));
        mission->callGetMyCaseType(1, true);
        ASSERT_TRUE(answered(++sent));
        EXPECT_EQ(mission->pageArray()[0], 1);
    }
    backend->replyEnvelope("Case/getMyCase", 3, "失败", QJsonObject{{"caseList", cases(5)}});
    mission->callGetMyCaseType(1, true);
    ASSERT_TRUE(answered(++sent));
    EXPECT_EQ(mission->pageArray()[0], 1);
    backend->reply("Case/getMyCase", Response::bytes("{\"retCode\":0,", "application/json"));
    mission->callGetMyCaseType(1, true);
    ASSERT_TRUE(answered(++sent));
    EXPECT_EQ(mission->pageArray()[0], 1);
}

TEST_F(MissionViewControllerTest, AnAnswerOvertakenByANewerRefreshIsDropped) {
    int served = 0;
    backend->onApi("Case/getMyCase", [&served](const backend::Request&) {
        ++served;
        return served == 1 ? page(QJsonObject{{"caseList", cases(20)}}, 400)
                           : page(QJsonObject{{"caseList", QJsonArray{}}});
    });
    refresh(true);
    ASSERT_TRUE(ui::waitUntil([&] { return served == 1; }));
    refresh(false);
    // The busy overlay of the first, late request goes when its answer has come.
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(mission->pageArray()[0], 0);
}
