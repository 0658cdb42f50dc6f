/*
 * Drives the task detail screen against a scripted backend. Each test pushes an
 * OrderDetailViewController, lets it load the task description from "MobileBusi/getBusiInfo", and
 * checks the rows, tabs, headers and bottom buttons it builds. The grab, give-up and start-work
 * flows run through taps on visible texts and alert buttons, with the backend's replies set before
 * each tap and its logged request bodies checked afterwards. Some state outlives a single case:
 * UserDefaults keys such as "type", "kNetStatus" and "ImgURLHeader", the toast list, the saved
 * form drafts and the request log. So loops clear toasts, pop to root or clear the log between
 * cases. Several tests close the screen while a request is still held or delayed, then check what
 * its late answer still does.
 */
#include <QDateTime>
#include <QTextDocumentFragment>

#include "cases/FormDataManager.h"
#include "kits/AnalyticsKit.h"
#include "mytasks/OrderTableViewController.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "services/Look.h"
#include "services/Sender.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"
#include "support/Toasts.h"
#include "support/WarningRecorder.h"
#include "taskdetail/DetailFixture.h"
#include "taskdetail/OrderDetailHeaderOtherView.h"
#include "taskdetail/OrderDetailHeaderView.h"

using backend::Response;

// Adds nothing of its own, so every test below works with DetailFixture's backend, window,
// navigation and helper methods.
class OrderDetailViewControllerTest : public DetailFixture {};

TEST_F(OrderDetailViewControllerTest,
       AMarketTaskAsksForItsDescriptionAndShowsTheRowsInTheFixedOrder) {
    // Starts from the fixture's description and overrides four members; the null target and the
    // empty highlight add no title to the list checked below.
    QJsonObject info = description();
    info.insert("busiTarget", QJsonValue::Null);
    info.insert("busiLightspot", "");
    // busiSelf is a string holding a JSON array, not an array itself; its second entry has no
    // content yet still becomes the row "空行".
    info.insert("busiSelf",
                QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"title", "结算说明"},
                                                                       {"content", "三日内"}},
                                                           QJsonObject{{"title", "空行"}}})
                                      .toJson()));
    // Unlike busiSelf, busiAttachment is a real JSON array; its one entry is what the materials
    // tab later lists as "说明.txt".
    info.insert("busiAttachment",
                QJsonArray{QJsonObject{{"title", "说明.txt"}, {"url", "http://x/a.txt"}}});
    OrderDetailViewController* detail = open(marketTask(), info);

    // The description request carries the task's pid and nothing else.
    EXPECT_EQ(backend->lastApiBody("MobileBusi/getBusiInfo"), QJsonObject({{"pid", 1001}}));
    // The fixed rows come first in this order, then the busiSelf rows in their array order.
    EXPECT_EQ(rowTitles(detail),
              QStringList({"业务概要", "注意事项", "审核标准", "结算说明", "空行"}));
    EXPECT_EQ(detail->auditStandardStr(), "照片清晰");
    // Loading the description stores its image base under "ImgURLHeader" in UserDefaults, where
    // the next case can still see it.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("ImgURLHeader"),
              "http://img.example/");
    EXPECT_EQ(detail->customNavBar()->titleLabel()->text(), "任务详情");
    // An ungrabbed market task uses the plain header; otherHeaderView only appears once a case is
    // grabbed, as the grab test below shows.
    ASSERT_TRUE(detail->headerView());
    EXPECT_FALSE(detail->otherHeaderView());
    ASSERT_TRUE(detail->grabBtn());
    EXPECT_TRUE(detail->grabBtn()->isEnabled());
    // The grab bar spans the whole 375-point width and sits flush with the bottom of the 667-point
    // window, so its top is at 617.
    EXPECT_EQ(ui::frameInWindow(detail->grabBtn()), QRect(0, 667 - 50, 375, 50));
    // The summary content lies below the header, so the table is scrolled before the text is
    // searched for.
    scrollPastHeader(detail);
    EXPECT_TRUE(shows("到店推广"));

    // The materials tab lists the attachment; the floating strip appears once the table
    // scrolled the header away.
    ASSERT_TRUE(tapText("资料下载"));
    // The tab switch is not immediate, so the test waits for selectIndex to become 1, the
    // materials tab.
    ASSERT_TRUE(ui::waitUntil([&] { return detail->selectIndex() == 1; }));
    // The floating section header stays hidden while the table is above headerHeight; scrolling 20
    // points past it brings it up.
    EXPECT_FALSE(ui::isShown(detail->sectionHeaderView()));
    detail->detailTableView()->setContentOffset(QPointF(0, detail->headerHeight() + 20));
    EXPECT_TRUE(ui::isShown(detail->sectionHeaderView()));
    EXPECT_TRUE(shows("说明.txt"));
    ASSERT_TRUE(tapText("任务介绍"));
    // Switching back is waited on the same way, here for index 0.
    ASSERT_TRUE(ui::waitUntil([&] { return detail->selectIndex() == 0; }));
    // After scrolling past the header a tab tap puts the section header at the top.
    EXPECT_EQ(detail->detailTableView()->contentOffset().y(), detail->headerHeight());
}

// In each case the description holds only the listed members, and the screen must fall back to no
// rows, no files, the default image base and an empty audit standard for whatever is absent, null
// or of the wrong type.
TEST_F(OrderDetailViewControllerTest, DescriptionAnswersWithMissingNullOrMistypedMembers) {
    struct Case {
        const char* name;
        QJsonObject info;
        QStringList titles;
        int files;
        QString imageHeader;
        QString standard;
    };
    // The image base expected whenever busiImgUrl is absent: the backend's base URL followed by
    // "images/".
    const QString base = backend->baseUrl() + "images/";
    // busiStep and busiVideo give their rows in that order. A busiSelf that is not a string, or
    // not parseable JSON, adds no row. A non-array busiAttachment gives zero files, while an array
    // counts every element, even the bare number 3. A numeric busiProfile still yields its summary
    // row.
    const std::vector<Case> cases = {
        {"only some keys",
         {{"busiVideo", "http://v"}, {"busiStep", "[]"}},
         {"步骤说明", "视频资料"},
         0,
         base,
         ""},
        {"null standard",
         {{"busiStandard", QJsonValue::Null}, {"busiImgUrl", "p/"}},
         {},
         0,
         "p/",
         ""},
        {"busiSelf not a text", {{"busiSelf", QJsonArray{1}}}, {}, 0, base, ""},
        {"busiSelf not JSON", {{"busiSelf", "[{oops"}}, {}, 0, base, ""},
        {"busiSelf steps row",
         {{"busiSelf", "[{\"title\":\"步骤说明\",\"content\":\"[]\"}]"}},
         {"步骤说明"},
         0,
         base,
         ""},
        {"attachments not a list", {{"busiAttachment", "x"}}, {}, 0, base, ""},
        {"attachments",
         {{"busiAttachment", QJsonArray{QJsonObject{{"title", "a"}}, 3}}},
         {},
         2,
         base,
         ""},
        {"numbers", {{"busiProfile", 12}}, {"业务概要"}, 0, base, ""},
    };
    // SCOPED_TRACE tags every failure with the case name, since all cases share one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderDetailViewController* detail = open(marketTask(), c.info);
        EXPECT_EQ(rowTitles(detail), c.titles);
        EXPECT_EQ(detail->fileArray().size(), c.files);
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("ImgURLHeader"), c.imageHeader);
        EXPECT_EQ(detail->auditStandardStr(), c.standard);
        // Each case opens a fresh screen; popping to root and processing events clears the
        // previous one before the next case starts.
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
}

TEST_F(OrderDetailViewControllerTest, AFailedDescriptionSaysWhyAndLeavesTheTabsEmpty) {
    // A non-zero envelope code (4) must produce a toast of the server's own message and leave
    // modelArray empty.
    backend->replyEnvelope("MobileBusi/getBusiInfo", 4, "任务已下架");
    auto* detail = new OrderDetailViewController();
    detail->setOrderModel(marketTask());
    navigation->pushViewController(detail, false);
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("任务已下架"); }));
    EXPECT_TRUE(detail->modelArray().isEmpty());

    // A dropped connection yields the generic connection-error toast instead of a server message.
    Response dropped;
    dropped.dropConnection = true;
    backend->reply("MobileBusi/getBusiInfo", dropped);
    auto* second = new OrderDetailViewController();
    second->setOrderModel(marketTask());
    navigation->pushViewController(second, false);
    ASSERT_TRUE(
        ui::waitUntil([] { return ui::toasts().contains("连接服务器错误！请检查网络后重试！"); }));
    // The materials tab shows its one empty row.
    ASSERT_TRUE(tapText("资料下载"));
    // The materials tab's content lies below the header, so the table is scrolled before looking
    // for it.
    scrollPastHeader(second);
    // With no attachments the materials tab still shows one row carrying the empty-list message.
    ASSERT_TRUE(ui::waitUntil([&] { return shows("没有相关资料可供下载～"); }));
}

// Leaving while the description loads ends its request with the screen: its answer, come
// later, shows nothing, and Qt's reply logs no warning.
TEST_F(OrderDetailViewControllerTest, LeavingWhileTheDescriptionLoadsEndsItsRequest) {
    // Records warnings for the whole test, so a QNetworkReply complaint raised after the screen is
    // gone is still caught at the end.
    const WarningRecorder warnings;
    Response late = Response::envelope(4, "任务已下架");
    // The 300 ms delay keeps the description request in flight while the back button is tapped.
    late.delayMs = 300;
    backend->reply("MobileBusi/getBusiInfo", late);
    auto* detail = new OrderDetailViewController();
    detail->setOrderModel(marketTask());
    navigation->pushViewController(detail, true);
    // Leaving only after the request has reached the backend makes sure a live request is the one
    // being ended.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileBusi/getBusiInfo") == 1; }));
    // The QPointer turns null once the screen object is deleted, which is how the wait below sees
    // that the back tap destroyed it.
    const QPointer<OrderDetailViewController> left(detail);
    ui::tapOnWindow(detail->customNavBar()->backButton());
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root && !left; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());

    // An answer given later still than the description's has come back.
    late.delayMs = 500;
    // This probe answers at 500 ms, later than the 300 ms description reply would have come, so
    // any toast from the abandoned request would already be in the list.
    backend->reply("Other/probe", late);
    Sender probe;
    bool probed = false;
    probe.post("Other/probe", {}).refused([&](const QJsonObject&) { probed = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return probed; }));
    ui::processEvents();
    // Exactly one toast is expected; the probe refuses with the same text "任务已下架", so a second
    // copy would mean the closed screen still reported its reply.
    EXPECT_EQ(ui::toasts(), QStringList{"任务已下架"}) << "the probe's own refusal only";
    // The HUD counter must be back at zero once the abandoned request has ended.
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    const QStringList upset = warnings.containing("QNetworkReply");
    EXPECT_TRUE(upset.isEmpty()) << upset.join('\n').toStdString();
}

// A remaining count of "0" makes the grab button disabled and painted #909090.
TEST_F(OrderDetailViewControllerTest, ASoldOutTaskHasAGreyDisabledGrabButton) {
    auto model = marketTask();
    model->count = "0";
    OrderDetailViewController* detail = open(model);
    EXPECT_FALSE(detail->grabBtn()->isEnabled());
    EXPECT_EQ(detail->grabBtn()->palette().color(QPalette::Button), QColor("#909090"));
}

TEST_F(OrderDetailViewControllerTest, GrabAnswersEveryResultCodeWithItsMessage) {
    struct Case {
        int code;
        const char* text;
        bool alert;
    };
    // Codes -1 to -4 answer with a toast. Codes 1 to 5 answer with an alert that also shows "抢单失败"
    // and is closed with "知道了". Codes 1 and 4 share the same message.
    const Case cases[] = {
        {-1, "抢单失败，请重试！", false},
        {-2, "抢单失败，该工单已被处理！", false},
        {-3, "抢单失败！", false},
        {-4, "您的团队尚未设置审核人员，无法抢单！", false},
        {1, "很抱歉我们不想让您过于劳累，请去我的任务中提交一部分再来吧", true},
        {2, "非常抱歉，发布任务的企业不做了。为避免您的损失无法抢单", true},
        {3, "非常抱歉，您来晚了一些。该任务已结束，看看其他的吧", true},
        {4, "很抱歉我们不想让您过于劳累，请去我的任务中提交一部分再来吧", true},
        {5, "您已不在该接活团队，无法接单，请重新获取任务列表", true},
    };
    OrderDetailViewController* detail = open(marketTask());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Toasts pile up across cases, so they are cleared first so that each case sees only its
        // own.
        ui::forgetToasts();
        // The envelope itself succeeds with 0; the grab result is the code inside its payload.
        backend->replyEnvelope("Case/grabCase", 0, "", QJsonObject{{"code", c.code}});
        const int before = backend->apiCount("Case/grabCase");
        ui::tap(detail->grabBtn());
        // The grab button first opens a confirmation; its "我要抢单" button is what sends the request.
        ASSERT_TRUE(tapText("我要抢单"));
        ASSERT_TRUE(
            ui::waitUntil([&] { return backend->apiCount("Case/grabCase") == before + 1; }));
        if (c.alert) {
            ASSERT_TRUE(ui::waitUntil([&] { return shows(QString::fromUtf8(c.text)); }));
            EXPECT_TRUE(shows("抢单失败"));
            ASSERT_TRUE(tapText("知道了"));
            // The alert must be gone before the next case, or its text could satisfy the next
            // case's wait.
            ASSERT_TRUE(ui::waitUntil([&] { return !shows(QString::fromUtf8(c.text)); }));
        } else {
            ASSERT_TRUE(
                ui::waitUntil([&] { return ui::toasts().contains(QString::fromUtf8(c.text)); }));
        }
        // No failure code turns the screen into a grabbed task: the grab button stays.
        EXPECT_TRUE(detail->grabBtn());  // still a market task
    }
    // The last grab's body holds pid, userId, compId and cpId; the same body goes out for every
    // code.
    EXPECT_EQ(backend->lastApiBody("Case/grabCase"),
              QJsonObject({{"pid", 1001}, {"userId", 7}, {"compId", 301}, {"cpId", 5001}}));
    // The nine grabs in the table leave exactly nine analytics events.
    EXPECT_EQ(AnalyticsKit::events().size(), std::size(cases));

    // A code outside the table, an error answer and a failed connection.
    backend->replyEnvelope("Case/grabCase", 0, "", QJsonObject{{"code", 6}});
    // Code 6 is outside the table; the test only requires the request to finish and the grab
    // button to remain.
    ui::tap(detail->grabBtn());
    ASSERT_TRUE(tapText("我要抢单"));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_TRUE(detail->grabBtn());
    // A non-zero envelope code (9) shows the server's own message as a toast.
    backend->replyEnvelope("Case/grabCase", 9, "系统繁忙");
    ui::tap(detail->grabBtn());
    ASSERT_TRUE(tapText("我要抢单"));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("系统繁忙"); }));
    Response dropped;
    dropped.dropConnection = true;
    backend->reply("Case/grabCase", dropped);
    // With a dropped connection the toast depends on the stored "kNetStatus": "NO" gives "网络连接已断开"
    // and "YES" gives the server-connection error.
    for (const char* net : {"YES", "NO"}) {
        ui::forgetToasts();
        // setObject takes the value first and the key second.
        UserDefaults::standardUserDefaults().setObject(net, "kNetStatus");
        ui::tap(detail->grabBtn());
        ASSERT_TRUE(tapText("我要抢单"));
        const QString text = QString(net) == "NO" ? "网络连接已断开" : "与服务器连接错误，请重试";
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(text); }));
    }
}

TEST_F(OrderDetailViewControllerTest, EachRoleIsAskedItsOwnWayBeforeAGrab) {
    struct Case {
        const char* role;  // nullptr: none stored
        const char* tap;   // the button to tap, nullptr: no alert
        bool grabs;
    };
    // "master" and "compB" get a "抢单提醒" alert whose confirm button grabs and whose other button
    // does not. "compA"'s alert only has an acknowledgement. "NO", an empty string and no stored
    // type show no alert and send nothing.
    const Case cases[] = {{"master", "点错了", false},  {"master", "我要抢单", true},
                          {"compB", "取消", false},     {"compB", "以成员身份抢单", true},
                          {"compA", "我知道了", false}, {"NO", nullptr, false},
                          {"", nullptr, false},         {nullptr, nullptr, false}};
    // Every grab that does go out fails with -3, so the screen stays a market task for the next
    // role.
    backend->replyEnvelope("Case/grabCase", 0, "", QJsonObject{{"code", -3}});
    OrderDetailViewController* detail = open(marketTask());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role ? c.role : "(none)");
        // The role is read from UserDefaults under "type"; the nullptr case removes the key
        // entirely instead of storing a value.
        if (c.role)
            UserDefaults::standardUserDefaults().setObject(c.role, "type");
        else
            UserDefaults::standardUserDefaults().removeObjectForKey("type");
        const int before = backend->apiCount("Case/grabCase");
        ui::tap(detail->grabBtn());
        // The alert, if any, is expected after one pass of the event loop, so its absence can be
        // checked right away.
        ui::processEvents();
        if (!c.tap) {
            EXPECT_FALSE(shows("抢单提醒"));
            continue;
        }
        EXPECT_TRUE(shows("抢单提醒"));
        ASSERT_TRUE(tapText(c.tap));
        if (c.grabs) {
            ASSERT_TRUE(
                ui::waitUntil([&] { return backend->apiCount("Case/grabCase") == before + 1; }));
        }
        // Waiting for all requests catches a grab that a cancel button still sent late.
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // Exactly one grab for a confirmed alert and none for a cancelled one.
        EXPECT_EQ(backend->apiCount("Case/grabCase"), before + (c.grabs ? 1 : 0));
        EXPECT_FALSE(shows("抢单提醒"));
    }
}

TEST_F(OrderDetailViewControllerTest, ASuccessfulGrabTurnsTheScreenIntoAGrabbedTask) {
    NotificationRecorder recorder({"RedFlagNoti"});
    int grabbed = 0;
    // The grab succeeds and names the new case "inst-9".
    backend->replyEnvelope("Case/grabCase", 0, "",
                           QJsonObject{{"code", 0}, {"instanceId", "inst-9"}});
    // The follow-up "Case/getMyCase" reload is delayed 300 ms, so the state before and after it
    // answers can be checked apart.
    Response slow = Response::envelope(
        0, "",
        QJsonObject{{"ossBaseUrl", "http://oss/"},
                    {"caseList", QJsonArray{QJsonObject{{"instanceId", "inst-9"},
                                                        {"NId", 2},
                                                        {"busiName", "社区地推任务 2号"},
                                                        {"compLogo", "logo.png"},
                                                        {"deadLine", "2099/01/01 00:00:00"}}}}});
    slow.delayMs = 300;
    backend->reply("Case/getMyCase", slow);
    OrderDetailViewController* detail = open(marketTask());
    detail->setGrabCallBack([&] { ++grabbed; });
    ui::tap(detail->grabBtn());
    ASSERT_TRUE(tapText("我要抢单"));
    // The give-up button appearing marks the switch to a grabbed task.
    ASSERT_TRUE(ui::waitUntil([&] { return detail->giveUpBtn() != nullptr; }));
    // The buttons change at once, before the case reload answers.
    EXPECT_TRUE(ui::toasts().contains("抢单成功"));
    // One "RedFlagNoti" post, carrying true, follows a successful grab.
    EXPECT_EQ(recorder.count("RedFlagNoti"), 1);
    EXPECT_EQ(recorder.of("RedFlagNoti").first().object.toBool(), true);
    EXPECT_EQ(grabbed, 1);
    // The grab button is gone, and the new case id is already in the model before the reload
    // answers.
    EXPECT_FALSE(detail->grabBtn());
    EXPECT_EQ(detail->orderModel()->orderID, "inst-9");
    // The 50-point bottom bar is split 125 : 250 across 375 points between giving up and starting
    // work.
    EXPECT_EQ(ui::frameInWindow(detail->giveUpBtn()), QRect(0, 617, 125, 50));
    EXPECT_EQ(ui::frameInWindow(detail->earnBtn()), QRect(125, 617, 250, 50));
    // The plain header stays until the reload answers.
    EXPECT_TRUE(detail->headerView());

    // Once "Case/getMyCase" answers, the grabbed-task header is built.
    ASSERT_TRUE(ui::waitUntil([&] { return detail->otherHeaderView() != nullptr; }));
    // The reload asks for one case (index 0, count 1) by the new instanceId, together with userId
    // and cityCode.
    EXPECT_EQ(backend->lastApiBody("Case/getMyCase"), QJsonObject({{"userId", 7},
                                                                   {"type", 1},
                                                                   {"index", 0},
                                                                   {"count", 1},
                                                                   {"cityCode", 131},
                                                                   {"instanceId", "inst-9"}}));
    // Fields from the returned case overwrite the model: NId 2 becomes the text "2", and compLogo
    // gets ossBaseUrl in front of it.
    EXPECT_EQ(detail->orderModel()->orderType, 1);
    EXPECT_EQ(detail->orderModel()->nid, "2");
    EXPECT_EQ(detail->orderModel()->headportrait, "http://oss/logo.png");
    // The reply has no count, so the market task's value survives.
    EXPECT_EQ(detail->orderModel()->count, "37");  // kept from the market
    // The plain header is removed only after the other header has appeared.
    ASSERT_TRUE(ui::waitUntil([&] { return !detail->headerView(); }));
    EXPECT_EQ(detail->otherHeaderView()->stateLabel()->text(), "进行中");
}

TEST_F(OrderDetailViewControllerTest, GivingUpReturnsTheCaseDropsItsDraftAndCloses) {
    // The stored user id "7" matches the draft's userID below.
    UserDefaults::standardUserDefaults().setObject("7", "userID");
    FormDataModel draft;
    draft.orderID = "inst-1";
    draft.userID = "7";
    draft.bussinessDataStr = "{}";
    // A saved draft for "inst-1" that a successful give-up must delete.
    ASSERT_TRUE(FormDataManager::saveFormDataModel(draft));

    struct Case {
        const char* nid;
        bool fetchesNode;
    };
    // With nid "2" the known node is used directly. With an empty nid the screen first calls
    // "Case/getNodeByFlag", and that answer, 5, is the nid that is sent.
    for (const Case& c : {Case{"2", false}, Case{"", true}}) {
        SCOPED_TRACE(c.nid);
        backend->replyEnvelope("Case/getNodeByFlag", 0, "", 5);
        backend->replyEnvelope("Case/undoCase", 0, "");
        auto model = grabbedTask();
        model->nid = c.nid;
        int gaveUp = 0;
        OrderDetailViewController* detail = open(model);
        detail->setGiveUpCallBack([&] { ++gaveUp; });
        // A successful give-up closes the screen, seen as the QPointer turning null.
        const QPointer<OrderDetailViewController> watch(detail);
        ui::tap(detail->giveUpBtn());
        ASSERT_TRUE(tapText("确定"));
        ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));
        EXPECT_TRUE(ui::toasts().contains("弃单成功"));
        EXPECT_EQ(gaveUp, 1);
        EXPECT_EQ(backend->apiCount("Case/getNodeByFlag"), c.fetchesNode ? 1 : 0);
        // nid goes out as a number, either 5 from the lookup or 2 parsed from the model's text;
        // caseJson is a single space and disposeInfo is "NO".
        EXPECT_EQ(backend->lastApiBody("Case/undoCase"),
                  QJsonObject({{"pid", 1001},
                               {"userId", 7},
                               {"nid", c.fetchesNode ? 5 : 2},
                               {"Instanceid", "inst-1"},
                               {"doType", "Return"},
                               {"cpId", 5001},
                               {"caseJson", " "},
                               {"disposeInfo", "NO"}}));
        // The draft for the returned case is gone afterwards.
        EXPECT_TRUE(FormDataManager::fetchFormDataWithOrderID("inst-1").isEmpty());
        backend->clearLog();
    }

    // "点错了" sends nothing; a refusal and a lost connection keep the screen.
    OrderDetailViewController* detail = open(grabbedTask());
    // These later give-ups all come from a single screen, because none of them closes it.
    ui::tap(detail->giveUpBtn());
    // "点错了" cancels the confirmation, and no undo request goes out.
    ASSERT_TRUE(tapText("点错了"));
    EXPECT_EQ(backend->apiCount("Case/undoCase"), 0);
    // A refusal (code 3) toasts the server's message and leaves the screen open.
    backend->replyEnvelope("Case/undoCase", 3, "不能放弃");
    ui::tap(detail->giveUpBtn());
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("不能放弃"); }));
    Response dropped;
    dropped.dropConnection = true;
    backend->reply("Case/undoCase", dropped);
    ui::tap(detail->giveUpBtn());
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(
        ui::waitUntil([] { return ui::toasts().contains("连接服务器错误！请检查网络后重试！"); }));
    // Neither the refusal nor the lost connection popped the screen.
    EXPECT_EQ(navigation->topViewController(), detail);
}

// A grab or a give-up still running when the screen is closed (by the app: the worker cannot
// reach the screen under the busy overlay) is finished: its toast shows, the opener hears of
// it through its callback, a grab marks the "我的任务" tab and a give-up drops the case's draft.
// A give-up that waits for the case's node goes on with it once it comes.
TEST_F(OrderDetailViewControllerTest, AGrabOrAGiveUpOutlivesItsScreen) {
    // The draft is saved again at the start of every case, because the cases that give up delete
    // it.
    FormDataModel draft;
    draft.orderID = "inst-1";
    draft.userID = "7";
    draft.bussinessDataStr = "{}";
    struct Case {
        const char* name;
        std::shared_ptr<OrderHeaderModel> model;
        QString path;
        Response answer;
        QString button;
        QString confirm;
        QString toast;
    };
    // Each case holds back the one reply that finishes its action: the grab itself, the undo, or,
    // for an empty nid, the node lookup that comes before the undo.
    const Case cases[] = {
        {"grab", marketTask(), "Case/grabCase",
         Response::envelope(0, "", QJsonObject{{"code", 0}, {"instanceId", "inst-9"}}), "立即抢单",
         "我要抢单", "抢单成功"},
        {"give up", grabbedTask(), "Case/undoCase", Response::envelope(0), "放弃", "确定",
         "弃单成功"},
        {"give up once the node comes",
         [] {
             auto model = grabbedTask();
             model->nid = "";
             return model;
         }(),
         "Case/getNodeByFlag", Response::envelope(0, "", 5), "放弃", "确定", "弃单成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        ASSERT_TRUE(FormDataManager::saveFormDataModel(draft));
        NotificationRecorder recorder({"RedFlagNoti"});
        // "Case/undoCase" answers at once, so the node-lookup case can finish after its lookup is
        // released.
        backend->replyEnvelope("Case/undoCase", 0, "");
        backend->holdBack(c.path, c.answer);
        OrderDetailViewController* detail = open(c.model);
        int grabbed = 0;
        int gaveUp = 0;
        detail->setGrabCallBack([&] { ++grabbed; });
        detail->setGiveUpCallBack([&] { ++gaveUp; });
        const QPointer<OrderDetailViewController> watch(detail);
        ASSERT_TRUE(tapText(c.button));
        ASSERT_TRUE(tapText(c.confirm));
        // A held count of 1 shows the request reached the backend and is waiting there.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        // The screen is closed by the app popping it, not by a tap on it.
        navigation->popToRootViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));

        // Releasing the held reply lets the action finish with no screen left.
        backend->releaseHeld();
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // Only the grab case uses this path; every other case is a give-up.
        const bool grab = c.path == "Case/grabCase";
        EXPECT_EQ(grabbed, grab ? 1 : 0);
        EXPECT_EQ(gaveUp, grab ? 0 : 1);
        EXPECT_EQ(recorder.count("RedFlagNoti"), grab ? 1 : 0);
        // The draft is deleted only by a give-up.
        EXPECT_EQ(FormDataManager::fetchFormDataWithOrderID("inst-1").isEmpty(), !grab);
        EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
        // A grab whose screen is gone must not send the reload a live screen would.
        EXPECT_EQ(backend->apiCount("Case/getMyCase"), 0) << "the screen's own reload is not sent";
        if (!grab) {
            ASSERT_EQ(backend->apiCount("Case/undoCase"), 1);
            // The undo sends 5 when the nid came from the released lookup and 2 when the model
            // already had it.
            EXPECT_EQ(backend->lastApiBody("Case/undoCase").value("nid"),
                      c.path == "Case/getNodeByFlag" ? 5 : 2);
        }
        // Removes the draft, kept only by the grab case, and the request log before the next case.
        FormDataManager::deleteFormDataForOrder("inst-1");
        backend->clearLog();
    }
}

TEST_F(OrderDetailViewControllerTest, StartWorkOpensTheFormUnlessTheDeadlineHasPassed) {
    const QString format = "yyyy/MM/dd HH:mm:ss";
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        QString deadLine;
        bool blocked;
    };
    // A deadline in the past, one equal to now and the unparseable "tomorrow" block work. A
    // deadline two days ahead, and "", "null" and "<null>", let the form open.
    const Case cases[] = {{now.addSecs(-60).toString(format), true},
                          {now.toString(format), true},
                          {"tomorrow", true},
                          {now.addDays(2).toString(format), false},
                          {"", false},
                          {"null", false},
                          {"<null>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deadLine.toStdString());
        // grabbedTask takes the deadline to test; the other case fields come from the fixture.
        OrderDetailViewController* detail = open(grabbedTask(c.deadLine));
        ui::tap(detail->earnBtn());
        if (c.blocked) {
            ASSERT_TRUE(ui::waitUntil([&] { return shows("该工单已过期，请弃单后重新抢单"); }));
            ASSERT_TRUE(tapText("知道了"));
            // A blocked start leaves the detail screen on top.
            EXPECT_EQ(navigation->topViewController(), detail);
        } else {
            ASSERT_TRUE(ui::waitUntil([&] {
                return qobject_cast<OrderTableViewController*>(navigation->topViewController());
            }));
            // The form receives the case's ids, name, flags and audit standard; isInCity "1" and
            // isHaveGrid "0" are expected as texts.
            auto* form = qobject_cast<OrderTableViewController*>(navigation->topViewController());
            EXPECT_EQ(form->instanceid(), "inst-1");
            EXPECT_EQ(form->pid(), "1001");
            EXPECT_EQ(form->cpid(), "5001");
            EXPECT_EQ(form->orderNID(), "2");
            EXPECT_EQ(form->compID(), "301");
            EXPECT_EQ(form->orderName(), "社区地推任务 2号");
            EXPECT_EQ(form->isInCity(), "1");
            EXPECT_EQ(form->isHaveGrid(), "0");
            EXPECT_EQ(form->auditStandard(), "照片清晰");
            EXPECT_FALSE(form->isDealAgain());
            EXPECT_TRUE(form->hidesBottomBarWhenPushed());
        }
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
    // Without a known node the form waits for "Case/getNodeByFlag".
    backend->replyEnvelope("Case/getNodeByFlag", 0, "", 2);
    auto model = grabbedTask();
    model->nid = "";
    QJsonObject info = description();
    // Without busiStandard the form's audit standard is empty.
    info.remove("busiStandard");
    OrderDetailViewController* detail = open(model, info);
    ui::tap(detail->earnBtn());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<OrderTableViewController*>(navigation->topViewController()); }));
    // The lookup sends nodeFlag as the text "2" with userId and the case's instanceId.
    EXPECT_EQ(backend->lastApiBody("Case/getNodeByFlag"),
              QJsonObject({{"nodeFlag", "2"}, {"userId", 7}, {"instanceId", "inst-1"}}));
    auto* form = qobject_cast<OrderTableViewController*>(navigation->topViewController());
    EXPECT_EQ(form->orderNID(), "2");
    EXPECT_EQ(form->auditStandard(), "");
}

// A grab answered as a success without the new case's id has no case to work on: it fails,
// the screen stays a market task and no request names a made-up case.
TEST_F(OrderDetailViewControllerTest, AGrabWithoutTheNewCasesIdFailsAndNamesNoCase) {
    NotificationRecorder recorder({"RedFlagNoti"});
    int grabbed = 0;
    OrderDetailViewController* detail = open(marketTask());
    detail->setGrabCallBack([&] { ++grabbed; });
    // An id that is missing, null, empty or an array all mean no id; the last answer also gives
    // code as the string "0".
    const QJsonObject answers[] = {QJsonObject{{"code", 0}},
                                   QJsonObject{{"code", 0}, {"instanceId", QJsonValue::Null}},
                                   QJsonObject{{"code", 0}, {"instanceId", ""}},
                                   QJsonObject{{"code", "0"}, {"instanceId", QJsonArray{}}}};
    for (const QJsonObject& answer : answers) {
        SCOPED_TRACE(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString());
        ui::forgetToasts();
        backend->replyEnvelope("Case/grabCase", 0, "", answer);
        const int before = backend->apiCount("Case/grabCase");
        ui::tap(detail->grabBtn());
        ASSERT_TRUE(tapText("我要抢单"));
        ASSERT_TRUE(
            ui::waitUntil([&] { return backend->apiCount("Case/grabCase") == before + 1; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // Each such answer ends in a "抢单失败" toast and never "抢单成功".
        ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("抢单失败"); }));
        EXPECT_FALSE(ui::toasts().contains("抢单成功"));
        ASSERT_TRUE(detail->grabBtn());
        EXPECT_FALSE(detail->giveUpBtn());
        // The model's orderID stays empty, so no later request can name a case.
        EXPECT_TRUE(detail->orderModel()->orderID.isEmpty());
    }
    // None of the four answers reaches the callback, the notification or the follow-up requests.
    EXPECT_EQ(grabbed, 0);
    EXPECT_EQ(recorder.count("RedFlagNoti"), 0);
    EXPECT_EQ(backend->apiCount("Case/getMyCase"), 0);
    EXPECT_EQ(backend->apiCount("Case/getNodeByFlag"), 0);

    // An id given as a number is taken as its text.
    backend->replyEnvelope("Case/grabCase", 0, "", QJsonObject{{"code", 0}, {"instanceId", 90017}});
    // "Case/getMyCase" answers with an empty caseList.
    backend->replyEnvelope("Case/getMyCase", 0, "", QJsonObject{{"caseList", QJsonArray{}}});
    ui::tap(detail->grabBtn());
    ASSERT_TRUE(tapText("我要抢单"));
    ASSERT_TRUE(ui::waitUntil([&] { return detail->giveUpBtn() != nullptr; }));
    EXPECT_EQ(detail->orderModel()->orderID, "90017");
}

// The deadline gate and the time left in the header read the device's clock, as the lists do.
TEST_F(OrderDetailViewControllerTest, TheDeadlineGateAndTheTimeLeftReadTheDevicesClock) {
    // Fixes the device clock at noon on 1 January 2040, one day after the deadline below.
    Clock::setNowForTesting(QDateTime(QDate(2040, 1, 1), QTime(12, 0, 0)));
    OrderDetailViewController* late = open(grabbedTask("2039/12/31 12:00:00"));
    ASSERT_TRUE(ui::waitUntil([&] { return late->otherHeaderView() != nullptr; }));
    // The grabbed header shows "已过期" for a deadline already passed on the device clock.
    EXPECT_EQ(late->otherHeaderView()->countLabel()->text(), "已过期");
    ui::tap(late->earnBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return shows("该工单已过期，请弃单后重新抢单"); }));
    ASSERT_TRUE(tapText("知道了"));
    EXPECT_EQ(navigation->topViewController(), late);
    navigation->popToRootViewController(false);
    ui::processEvents();

    // A deadline the real clock has long passed still lies ahead on the device's clock.
    Clock::setNowForTesting(QDateTime(QDate(2016, 10, 20), QTime(9, 30, 0)));
    // On 20 October 2016 at 09:30 the deadline of 21 October 11:00 is 25.5 hours ahead on the
    // device clock, though long past in real time.
    OrderDetailViewController* early = open(grabbedTask("2016/10/21 11:00:00"));
    ASSERT_TRUE(ui::waitUntil([&] { return early->otherHeaderView() != nullptr; }));
    // The count label shows the header's countInfo text, which starts with "剩余" while time
    // remains.
    EXPECT_EQ(early->otherHeaderView()->countLabel()->text(),
              early->otherHeaderView()->countInfo());
    EXPECT_TRUE(early->otherHeaderView()->countLabel()->text().startsWith("剩余"))
        << early->otherHeaderView()->countLabel()->text().toStdString();
    ui::tap(early->earnBtn());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<OrderTableViewController*>(navigation->topViewController()); }));
}

// The arrow at the right end of the team row shows whole: its picture fits its place, which
// lies inside the row and the screen.
TEST_F(OrderDetailViewControllerTest, TheTeamRowShowsItsWholeArrow) {
    OrderDetailViewController* detail = open(marketTask());
    auto* row = ui::findByName<QWidget>(detail->headerView(), "teamRow");
    ASSERT_NE(row, nullptr);
    QLabel* arrow = nullptr;
    // The arrow is taken to be the rightmost label in the row that has a pixmap.
    for (QLabel* label : row->findChildren<QLabel*>())
        if (!label->pixmap().isNull() && (!arrow || label->x() > arrow->x())) arrow = label;
    ASSERT_NE(arrow, nullptr);
    // deviceIndependentSize divides by the device pixel ratio, so a high-resolution picture is
    // compared at its size in points.
    const QSize picture = arrow->pixmap().deviceIndependentSize().toSize();
    EXPECT_LE(picture.width(), arrow->width());
    EXPECT_LE(picture.height(), arrow->height());
    EXPECT_TRUE(row->rect().contains(arrow->geometry()));
    // The arrow keeps at least 14 points from the window's right edge.
    EXPECT_LE(ui::frameInWindow(arrow).right(), window->width() - 14);
    // Its right edge lies to the right of the row's centre, so it sits at the row's right end.
    EXPECT_GT(ui::frameInWindow(arrow).right(), ui::frameInWindow(row).center().x());
}

// The header's texts sit on white views inside the screen's scrolling table; each is drawn in
// the colour it is given (the darkest ink of its glyphs), never in the palette's plain black.
TEST_F(OrderDetailViewControllerTest, TheHeaderDrawsEachTextInItsOwnColour) {
    struct Case {
        bool grabbed;
        const char* label;
        const char* colour;
    };
    // The market header checks three labels and the grabbed header four; each expected colour is a
    // look:: constant.
    const Case cases[] = {
        {false, "pnameLabel", look::kDarkText},     {false, "remainLabel", look::kBodyText},
        {false, "teamNameLabel", look::kTitleText}, {true, "pnameLabel", look::kDarkText},
        {true, "stateLabel", look::kBrandOrange},   {true, "countLabel", look::kBodyText},
        {true, "teamNameLabel", look::kBodyText},
    };
    for (const bool grabbed : {false, true}) {
        SCOPED_TRACE(grabbed ? "grabbed" : "market");
        // The deadline lies two days ahead of the current time.
        const QString deadline =
            QDateTime::currentDateTime().addDays(2).toString("yyyy/MM/dd HH:mm:ss");
        OrderDetailViewController* detail = open(grabbed ? grabbedTask(deadline) : marketTask());
        // One screenshot per screen; every label of that header is sampled from it.
        const QImage shot = window->grab().toImage();
        for (const Case& c : cases) {
            if (c.grabbed != grabbed) continue;
            SCOPED_TRACE(c.label);
            QWidget* header =
                grabbed ? static_cast<QWidget*>(detail->otherHeaderView()) : detail->headerView();
            auto* label = ui::findByName<QLabel>(header, c.label);
            ASSERT_NE(label, nullptr);
            ASSERT_FALSE(label->text().isEmpty());
            // Starts from white and keeps the darkest pixel (lowest lightness) in the label's
            // frame, clipped to the screenshot; on a white view that pixel is the glyph colour.
            QColor ink = Qt::white;
            const QRect frame = ui::frameInWindow(label) & shot.rect();
            for (int y = frame.top(); y <= frame.bottom(); ++y)
                for (int x = frame.left(); x <= frame.right(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    if (pixel.lightness() < ink.lightness()) ink = pixel;
                }
            // Comparing name() strings checks the #rrggbb value and ignores alpha.
            EXPECT_EQ(ink.name().toStdString(), QColor(c.colour).name().toStdString());
        }
        // Only the detail screen is popped, leaving root for the next pass.
        navigation->popViewController(false);
        ui::processEvents();
    }
}
