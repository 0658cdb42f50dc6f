/*
 * Tests SubmitSuccessViewController in two setups: reached by actually submitting an
 * OrderTableViewController inside a navigation stack, and presented alone over the root with
 * callbacks that count their calls. Before each action the fake backend is given replies per API
 * path; the tests then inspect request bodies, toasts, alerts, MissionRefreshNoti notifications
 * and which controller is presented or on top. Undo goes through Case/getNodeByFlag and then
 * Case/undoCase, and the second is expected only when the first succeeds. Once-more sends
 * Case/onceAgain and, on success, a fresh form is pushed onto the same stack. closed and
 * onceMoreIds are fixture fields that accumulate across loop cases, so loops only check them where
 * no call is expected.
 */
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "FormFixtures.h"
#include "FormTestSupport.h"
#include "cases/OrderDetailCell.h"
#include "kits/AnalyticsKit.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TappableRangeLabel.h"
#include "platform/Window.h"
#include "services/VTAlertView.h"
#include "support/AppTest.h"

using backend::Response;
using formFixtures::serveForm;
using formFixtures::settlePosition;
using formFixtures::store;

namespace {
// A short form: one text answer and a fixed amount.
QJsonArray shortForm() {
    // submitForm types into item 0, the text line; the ispay item needs no input.
    return QJsonArray{
        QJsonObject{{"id", "1"}, {"type", "txtline"}, {"title1", "门店名称"}, {"isnull", true}},
        QJsonObject{{"id", "9"}, {"type", "ispay"}, {"payModel", "0"}, {"payMoney", "15"}},
    };
}

// A response that drops the connection without replying, used for the network-failure cases.
Response dropped() {
    Response response;
    response.dropConnection = true;
    return response;
}

// Wraps retObj in a success envelope (code 0, empty message), the shape in which Case/onceAgain
// answers is served.
Response onceAgain(const QJsonValue& retObj) {
    return Response::envelope(0, "", retObj);
}
}  // namespace

class SubmitSuccessViewControllerTest : public AppTest {
protected:
    // The navigation bar is hidden, so the only bar on the result screen is its own custom one,
    // which the frame checks measure from.
    void SetUp() override {
        AppTest::SetUp();
        store("userID", "7");
        settlePosition(*backend);
        window = makeWindow();
        root = new ViewController();
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ui::processEvents();
    }

    // Fills and submits the form of case "5001" of task 42; returns the result it presents.
    SubmitSuccessViewController* submitForm(const QString& orderName = "门店陈列检查") {
        // The form and the submit reply are served before the form is pushed, because the form
        // loads its case once shown.
        serveForm(*backend, shortForm());
        backend->replyEnvelope("Case/subCase", 0, "提交成功");
        form = new OrderTableViewController();
        form->setInstanceid("5001");
        form->setPid("42");
        form->setCpid("77");
        form->setOrderNID("2");
        form->setCompID("9");
        form->setOrderName(orderName);
        form->setIsInCity("1");
        form->setIsHaveGrid("1");
        form->setAuditStandard("照片清晰，门头完整");
        navigation->pushViewController(form, false);
        // A non-null bottomBtn is taken as the sign that the form has loaded and has widget views
        // to type into.
        EXPECT_TRUE(ui::waitUntil([&] { return form->bottomBtn() != nullptr; }));
        typeText(form->widgetViewAt(0)->textView(), "南山店");
        putKeyboardAway(form->keyboardTopView());
        // Submitting raises a confirm alert; "确认提交" sends Case/subCase, and the form then presents
        // the result screen.
        tapThroughWindow(form->bottomBtn());
        EXPECT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
        tapAlertButton("确认提交");
        EXPECT_TRUE(ui::waitUntil([&] {
            return qobject_cast<SubmitSuccessViewController*>(form->presentedViewController());
        }));
        // EXPECT is used above because ASSERT cannot return from a non-void function; on failure
        // this returns nullptr, which callers catch with ASSERT_NE.
        return qobject_cast<SubmitSuccessViewController*>(form->presentedViewController());
    }

    // The result screen on its own over the root, with callbacks that count their calls.
    SubmitSuccessViewController* presentAlone(bool withOnceMore = true) {
        // The fields mirror what a submitted form passes; the close callback increments closed,
        // and the once-more callback, when set, records each instance id it receives.
        auto* screen = new SubmitSuccessViewController();
        screen->setInstanceID("5001");
        screen->setPid("42");
        screen->setCpId("77");
        screen->setCompId("9");
        screen->setOrderName("门店陈列检查");
        screen->setAuditStandard("照片清晰");
        screen->setCaseJson(R"({"1":"南山店"})");
        screen->setColseCallBack([this] { ++closed; });
        if (withOnceMore)
            screen->setOnceMoreCallBack([this](const QString& id) { onceMoreIds.append(id); });
        root->presentViewController(screen, false);
        ui::processEvents();
        return screen;
    }

    // Row 0 of section 0 is the audit-standard row that carries the undo button.
    OrderDetailCell* standardRow(SubmitSuccessViewController* screen) const {
        return qobject_cast<OrderDetailCell*>(
            screen->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    }
    // findChild returns the first alert, so at most one should be up at a time.
    VTAlertView* alert() const { return window->findChild<VTAlertView*>(); }
    void tapAlertButton(const QString& title) {
        ASSERT_NE(alert(), nullptr);
        tapThroughWindow(ui::findByText(alert(), title));
        // Waiting for the alert to leave keeps the next alert() lookup from finding the old one.
        ASSERT_TRUE(ui::waitUntil([&] { return alert() == nullptr; }));
    }
    // Confirms the undo of the review on the screen.
    void confirmUndo(SubmitSuccessViewController* screen) {
        tapThroughWindow(standardRow(screen)->undoButton());
        ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
        tapAlertButton("确认撤销");
    }
    bool toastShown(const QString& text) {
        return ui::waitUntil([&] { return ui::toasts().contains(text); });
    }
    // Toasts that came up since `before` was taken.
    static QSet<QString> newToasts(const QStringList& before) {
        const QStringList shown = ui::toasts();
        QSet<QString> now(shown.begin(), shown.end());
        for (const QString& text : before) now.remove(text);
        return now;
    }

    Window* window = nullptr;
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    OrderTableViewController* form = nullptr;
    int closed = 0;
    QStringList onceMoreIds;
};

TEST_F(SubmitSuccessViewControllerTest, ASubmittedFormShowsTheResultAndClosingReturnsToTheList) {
    // Records MissionRefreshNoti posts from here on.
    NotificationRecorder refreshes({"MissionRefreshNoti"});
    QPointer<SubmitSuccessViewController> result = submitForm();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(ui::isShown(result->view()));
    EXPECT_EQ(result->instanceID(), "5001");
    EXPECT_EQ(result->pid(), "42");
    EXPECT_EQ(result->cpId(), "77");
    EXPECT_EQ(result->compId(), "9");
    // The screen keeps the exact caseJson text the form sent to Case/subCase; undo resends it
    // unchanged.
    EXPECT_EQ(result->caseJson(), backend->lastApiBody("Case/subCase").value("caseJson"));
    // No refresh is posted while the result is shown; it comes on closing.
    EXPECT_EQ(refreshes.count("MissionRefreshNoti"), 0);

    EXPECT_EQ(result->customNavBar()->titleLabel()->text(), "门店陈列检查");
    EXPECT_TRUE(ui::isShown(ui::findByText(result->view(), "您所提交的工单已提交审核")));
    EXPECT_TRUE(ui::isShown(ui::findByText(result->view(), "审核状态将以APP通知消息告知您")));
    OrderDetailCell* row = standardRow(result);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->itemTitleLabel()->text(), "审核标准");
    EXPECT_EQ(row->itemDetailLabel()->text(), "照片清晰，门头完整");
    EXPECT_TRUE(ui::isShown(row->undoButton()));
    // The once-more button fills the bottom 50 points of the 667-high window, and the table fills
    // the space between the 64-point bar and that button: 667 - 64 - 50 = 553.
    EXPECT_EQ(ui::frameInWindow(result->onceMoreButton()), QRect(0, 667 - 50, 375, 50));
    EXPECT_EQ(ui::frameInWindow(result->tableView()), QRect(0, 64, 375, 667 - 64 - 50));

    tapThroughWindow(result->customNavBar()->findChild<QPushButton*>("closeButton"));
    ASSERT_TRUE(ui::waitUntil([&] { return result.isNull(); }));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_EQ(refreshes.count("MissionRefreshNoti"), 1);
    // The refresh is posted with true as its object.
    EXPECT_EQ(refreshes.of("MissionRefreshNoti").first().object, QVariant(true));
    // Closing sends neither an undo nor a once-again request.
    EXPECT_EQ(backend->apiCount("Case/undoCase") + backend->apiCount("Case/onceAgain"), 0);
}

TEST_F(SubmitSuccessViewControllerTest, WithoutATaskNameTheTitleSaysSubmitted) {
    SubmitSuccessViewController* result = submitForm("");
    ASSERT_NE(result, nullptr);
    // An empty order name makes the title fall back to "提交成功".
    EXPECT_EQ(result->customNavBar()->titleLabel()->text(), "提交成功");
}

TEST_F(SubmitSuccessViewControllerTest, UndoAsksFirstThenSendsTheSubmittedAnswersBack) {
    NotificationRecorder refreshes({"MissionRefreshNoti"});
    QPointer<SubmitSuccessViewController> result = submitForm();
    ASSERT_NE(result, nullptr);
    const QString submitted = backend->lastApiBody("Case/subCase").value("caseJson").toString();

    tapThroughWindow(standardRow(result)->undoButton());
    ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->title(), "撤销审核提醒");
    EXPECT_EQ(alert()->message(), "是否确定撤销审核？？");
    // "点错了" cancels the undo, so not even the node lookup is sent.
    tapAlertButton("点错了");
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("Case/getNodeByFlag"), 0);

    // The node lookup answers 3, which undoCase must then send as nid.
    backend->replyEnvelope("Case/getNodeByFlag", 0, "", 3);
    backend->replyEnvelope("Case/undoCase", 0, "");
    confirmUndo(result);
    ASSERT_TRUE(toastShown("撤销成功"));
    // nodeFlag is the text "1" while userId is the number 7 from the stored "7"; below, pid and
    // cpId are numbers, Instanceid is capitalized and caseJson is the submitted text unchanged.
    EXPECT_EQ(backend->lastApiBody("Case/getNodeByFlag"),
              (QJsonObject{{"nodeFlag", "1"}, {"userId", 7}, {"instanceId", "5001"}}));
    EXPECT_EQ(backend->lastApiBody("Case/undoCase"), (QJsonObject{{"pid", 42},
                                                                  {"userId", 7},
                                                                  {"nid", 3},
                                                                  {"Instanceid", "5001"},
                                                                  {"doType", "Return"},
                                                                  {"cpId", 77},
                                                                  {"caseJson", submitted},
                                                                  {"disposeInfo", "自主撤销"}}));
    // A successful undo closes the screen, pops back to the root and posts exactly one refresh.
    ASSERT_TRUE(ui::waitUntil([&] { return result.isNull(); }));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_EQ(refreshes.count("MissionRefreshNoti"), 1);
}

TEST_F(SubmitSuccessViewControllerTest, AFailedUndoKeepsTheScreenAndSaysWhy) {
    struct Case {
        const char* name;
        Response node;
        Response undo;
        const char* toast;  // empty: nothing new shows
        bool undoSent;
    };
    // A node given as the text "3" instead of a number stops before undoCase and shows no toast; a
    // lost node lookup shows the generic connection toast; a refused undo shows the server
    // message; a lost undo shows nothing new.
    const Case cases[] = {
        {"node refused", Response::envelope(4, "节点获取失败"), Response::envelope(0),
         "节点获取失败", false},
        {"node as text", Response::envelope(0, "", "3"), Response::envelope(0), "", false},
        {"node lost", dropped(), Response::envelope(0), "连接失败！请检查您的网络设置！", false},
        {"undo refused", Response::envelope(0, "", 3), Response::envelope(2, "已在审核中"),
         "已在审核中", true},
        {"undo lost", Response::envelope(0, "", 3), dropped(), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are taken per case because the backend totals accumulate across the loop.
        const int nodeBefore = backend->apiCount("Case/getNodeByFlag");
        const int undoBefore = backend->apiCount("Case/undoCase");
        backend->reply("Case/getNodeByFlag", c.node);
        backend->reply("Case/undoCase", c.undo);
        QPointer<SubmitSuccessViewController> screen = presentAlone();
        const QStringList before = ui::toasts();
        confirmUndo(screen);
        // A dropped connection may be tried again by the network layer: at least one.
        ASSERT_TRUE(
            ui::waitUntil([&] { return backend->apiCount("Case/getNodeByFlag") > nodeBefore; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // An empty toast means the check is that no toast appeared since `before`.
        if (*c.toast) {
            EXPECT_TRUE(toastShown(QString::fromUtf8(c.toast)));
        } else {
            EXPECT_TRUE(newToasts(before).isEmpty());
        }
        // A dropped connection may be tried again by the network layer.
        EXPECT_EQ(backend->apiCount("Case/undoCase") > undoBefore, c.undoSent);
        // In every failure the screen stays up with its button shown, and the close callback is
        // not called.
        EXPECT_EQ(root->presentedViewController(), screen.data()) << "the screen stays";
        EXPECT_TRUE(ui::isShown(screen->onceMoreButton()));
        EXPECT_EQ(closed, 0);
        // Clears the presented screen so the next case starts from the bare root.
        root->dismissViewController(false);
        ui::processEvents();
    }
}

TEST_F(SubmitSuccessViewControllerTest, UndoWithoutAnswersSendsAnEmptyText) {
    backend->replyEnvelope("Case/getNodeByFlag", 0, "", 3);
    backend->replyEnvelope("Case/undoCase", 0, "");
    QPointer<SubmitSuccessViewController> screen = presentAlone();
    // A null caseJson must be sent as "" rather than omitted or null.
    screen->setCaseJson(QString());
    confirmUndo(screen);
    ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));
    EXPECT_EQ(backend->lastApiBody("Case/undoCase").value("caseJson"), QJsonValue(""));
    EXPECT_EQ(closed, 1);
}

TEST_F(SubmitSuccessViewControllerTest, OnceMoreOpensTheNewCaseInAFreshFormOnTheSameStack) {
    // One id is a string and one a number; both must reach the new form as the text "6001" or
    // "6002".
    const QJsonValue ids[] = {"6001", 6002};
    for (const QJsonValue& id : ids) {
        SCOPED_TRACE(id.toVariant().toString().toStdString());
        QPointer<SubmitSuccessViewController> result = submitForm();
        ASSERT_NE(result, nullptr);
        // Kept so the newly pushed form can be told apart from this one.
        QPointer<OrderTableViewController> first = form;
        NotificationRecorder refreshes({"MissionRefreshNoti"});
        // Code 0 with an instanceId is the success answer.
        backend->reply("Case/onceAgain", onceAgain(QJsonObject{{"code", 0}, {"instanceId", id}}));
        serveForm(*backend, shortForm());
        tapThroughWindow(result->onceMoreButton());
        // The result screen is gone and a different controller is on top, so the new form was
        // pushed onto the same stack.
        ASSERT_TRUE(ui::waitUntil(
            [&] { return result.isNull() && navigation->topViewController() != first.data(); }));
        // The tap logs the analytics event click_qiangAgin.
        EXPECT_EQ(AnalyticsKit::events().last().name, "click_qiangAgin");
        // pid, userId, cpId and compId are all sent as numbers.
        EXPECT_EQ(backend->lastApiBody("Case/onceAgain"),
                  (QJsonObject{{"pid", 42}, {"userId", 7}, {"cpId", 77}, {"compId", 9}}));
        auto* next = qobject_cast<OrderTableViewController*>(navigation->topViewController());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->instanceid(), id.toVariant().toString());
        EXPECT_EQ(next->orderNID(), "2");
        // The new form is marked isOneMore but not isDealAgain and copies the other fields from
        // the first form, orderNID included; only the instanceid comes from the reply.
        EXPECT_TRUE(next->isOneMore());
        EXPECT_FALSE(next->isDealAgain());
        EXPECT_EQ(next->pid(), "42");
        EXPECT_EQ(next->cpid(), "77");
        EXPECT_EQ(next->compID(), "9");
        EXPECT_EQ(next->orderName(), "门店陈列检查");
        EXPECT_EQ(next->isHaveGrid(), "1");
        EXPECT_EQ(next->isInCity(), "1");
        EXPECT_EQ(next->auditStandard(), "照片清晰，门头完整");
        EXPECT_EQ(refreshes.count("MissionRefreshNoti"), 1);
        // The new form loads its own case.
        ASSERT_TRUE(ui::waitUntil([&] {
            return backend->lastApiBody("Case/getCaseJsons").value("instanceid") ==
                   id.toVariant().toString();
        }));
        ui::waitForRequestsToFinish();
        // Back to the root so the next iteration submits from a clean stack.
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
}

TEST_F(SubmitSuccessViewControllerTest, OnceMoreAnswersFollowTheGrabResults) {
    struct Case {
        const char* name;
        Response answer;
        const char* toast;  // a toast that shows
        const char* alert;  // the message of a "抢单失败" alert
    };
    // Builds a success envelope whose retObj carries only a code.
    const auto code = [](int value) { return onceAgain(QJsonObject{{"code", value}}); };
    // Codes -1 to -4 give toasts; 1 to 5 give a "抢单失败" alert with a single "知道了" button, 1 and 4
    // sharing a message; 6, -5 and a non-object retObj show nothing; a nonzero envelope code shows
    // its message; a lost connection shows the network toast.
    const Case cases[] = {
        {"-1", code(-1), "抢单失败，请重试！", ""},
        {"-2", code(-2), "抢单失败，该工单已被处理！", ""},
        {"-3", code(-3), "抢单失败！", ""},
        {"-4", code(-4), "您的团队尚未设置审核人员，无法抢单！", ""},
        {"1", code(1), "", "很抱歉我们不想让您过于劳累，请去我的任务中提交一部分再来吧"},
        {"2", code(2), "", "非常抱歉，发布任务的企业不做了。为避免您的损失无法抢单"},
        {"3", code(3), "", "非常抱歉，您来晚了一些。该任务已结束，看看其他的吧"},
        {"4", code(4), "", "很抱歉我们不想让您过于劳累，请去我的任务中提交一部分再来吧"},
        {"5", code(5), "", "您已不在该接活团队，无法接单"},
        {"6", code(6), "", ""},
        {"-5", code(-5), "", ""},
        {"no dictionary", onceAgain(QJsonArray{1}), "", ""},
        {"refused", Response::envelope(3, "任务已下架"), "任务已下架", ""},
        {"lost", dropped(), "连接服务器错误，请检查网络设置后重试！", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->reply("Case/onceAgain", c.answer);
        QPointer<SubmitSuccessViewController> screen = presentAlone();
        const QStringList before = ui::toasts();
        const int sent = backend->apiCount("Case/onceAgain");
        tapThroughWindow(screen->onceMoreButton());
        // A dropped connection may be tried again by the network layer: at least one.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/onceAgain") > sent; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        if (*c.toast) {
            EXPECT_TRUE(toastShown(QString::fromUtf8(c.toast)));
        }
        if (*c.alert) {
            ASSERT_TRUE(ui::waitUntil([&] { return alert() != nullptr; }));
            EXPECT_EQ(alert()->title(), "抢单失败");
            EXPECT_EQ(alert()->message(), QString::fromUtf8(c.alert));
            EXPECT_EQ(alert()->buttonTitleList(), QStringList{"知道了"});
            tapAlertButton("知道了");
        } else {
            EXPECT_EQ(alert(), nullptr);
        }
        // When neither a toast nor an alert is expected, nothing new may appear at all.
        if (!*c.toast && !*c.alert) {
            EXPECT_TRUE(newToasts(before).isEmpty());
        }
        // In every case the screen stays, the once-more callback is not called and the screen is
        // not closed.
        EXPECT_EQ(root->presentedViewController(), screen.data()) << "the screen stays";
        EXPECT_TRUE(onceMoreIds.isEmpty());
        EXPECT_EQ(closed, 0);
        root->dismissViewController(false);
        ui::processEvents();
    }
}

TEST_F(SubmitSuccessViewControllerTest, ANewCaseWithoutItsIdClosesAndSaysTheGrabFailed) {
    // Code 0 with an empty instanceId counts as a failed grab: the screen closes, toasts and calls
    // the close callback once.
    backend->reply("Case/onceAgain", onceAgain(QJsonObject{{"code", 0}, {"instanceId", ""}}));
    QPointer<SubmitSuccessViewController> screen = presentAlone();
    tapThroughWindow(screen->onceMoreButton());
    ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));
    EXPECT_TRUE(toastShown("抢单失败"));
    EXPECT_TRUE(onceMoreIds.isEmpty());
    EXPECT_EQ(closed, 1) << "back to the list, as after closing";

    // Without a once-more callback the screen stays and shows nothing.
    backend->reply("Case/onceAgain", onceAgain(QJsonObject{{"code", 0}, {"instanceId", "6001"}}));
    // Reuses the QPointer; without a once-more callback even a valid id changes nothing visible.
    screen = presentAlone(false);
    const QStringList before = ui::toasts();
    tapThroughWindow(screen->onceMoreButton());
    // The count is 2 because the request from the first half of this test is included.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/onceAgain") == 2; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(root->presentedViewController(), screen.data());
    EXPECT_TRUE(newToasts(before).isEmpty());
    EXPECT_EQ(closed, 1);
}
