/*
 * Drives the message list screen through a fake back end and covers its main behaviours. These
 * include paging by the ts cursor of News/list, malformed or failed answers, the empty notice, row
 * fields and texts shown as plain text. They also include swipe-delete through News/deleteNews,
 * the request chain and card each message type gives on tap, failures that open nothing, ids that
 * are not numbers, back navigation, answers landing after a pop, and the opened card's corner and
 * border pixels. Each test starts from MessageFixture's signed-in stack, and the helpers push the
 * list, reach cells, drag and read the request log.
 */
#include <QLabel>

#include "messages/MessageFixture.h"
#include "messages/MsgListViewCell.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "services/Look.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"
#include "support/Corners.h"
#include "support/HostileTexts.h"
#include "support/Leaving.h"
#include "support/Toasts.h"
#include "taskdetail/OrderDetailViewController.h"

using backend::Request;
using backend::Response;

class MessageListViewControllerTest : public MessageFixture {
protected:
    // Pushes a new list screen with the bottom bar hidden and runs pending events, so the screen
    // is laid out and its load starts. list is reassigned on every call.
    MessageListViewController* open() {
        list = new MessageListViewController();
        list->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(list, false);
        ui::processEvents();
        return list;
    }
    TableView* table() const { return list->listTable(); }
    // Returns null when row r has no cell on screen or the cell is not a MsgListViewCell, which is
    // why callers scroll first or check the result.
    MsgListViewCell* row(int r) const {
        return qobject_cast<MsgListViewCell*>(
            table()->cellForRowAtIndexPath(IndexPath::indexPathForRow(r, 0)));
    }
    QStringList titles() const {
        QStringList shown;
        for (const MsgListModel& m : list->listArray()) shown << m.title;
        return shown;
    }
    // Drags up from near the bottom up to six times. It stops as soon as the footer refreshes or a
    // new News/list call is logged, so a drag that misses load-more is retried without loading
    // twice.
    void pullUp() {
        const int before = backend->apiCount("News/list");
        for (int i = 0; i < 6 && !table()->refreshFooter()->isRefreshing() &&
                        backend->apiCount("News/list") == before;
             ++i)
            ui::drag(table()->viewport(), QPoint(180, table()->height() - 10), QPoint(180, 10), 12);
    }
    // Makes a 280-point downward drag from near the top, which starts the header's refresh of the
    // first page.
    void pullDown() { ui::drag(table()->viewport(), QPoint(180, 20), QPoint(180, 300), 12); }
    QList<QJsonObject> bodies(const QString& path) const {
        QList<QJsonObject> all;
        for (const Request& r : backend->apiRequests(path)) all << r.json;
        return all;
    }
    // The API paths asked, in order, from the n-th request of the log on.
    QStringList pathsSince(int n) const {
        QStringList paths;
        const QList<Request> log = backend->requests();
        // mid drops the five characters of "/API/", so "/API/News/list" becomes "News/list".
        for (int i = n; i < log.size(); ++i) paths << log[i].path.mid(QString("/API/").size());
        return paths;
    }

    QPointer<MessageListViewController> list;
};

TEST_F(MessageListViewControllerTest, PagesFollowTheCursorAndAPullDownStartsAgain) {
    // Each step gets one list answer. tsSent is the cursor the request must carry, and tsAfter is
    // the one the list keeps afterwards.
    struct Step {
        std::function<void()> action;
        QJsonValue answer;  // the "retObj" of the answer
        qint64 tsSent;
        QStringList shown;
        qint64 tsAfter;
    };
    const QJsonArray first{message("1", "101"), message("2", "101")};
    const QJsonArray second{message("3", "101")};
    // The second step shows that a cursor sent as the string "400" is kept as the number 400. The
    // fourth shows that a page is appended even when it repeats a row already shown.
    const Step steps[] = {
        {[&] { open(); }, page(first, 500), 0, {"标题1", "标题2"}, 500},
        {[&] { pullUp(); }, page(second, "400"), 500, {"标题1", "标题2", "标题3"}, 400},
        // An empty page keeps the cursor, and the next pull asks the same again.
        {[&] { pullUp(); }, page({}, 9), 400, {"标题1", "标题2", "标题3"}, 400},
        {[&] { pullUp(); }, page(second, 0), 400, {"标题1", "标题2", "标题3", "标题3"}, 0},
        // A cursor of 0 from a non-empty page makes the next pull reload the first page.
        {[&] { pullUp(); }, page(second, 300), 0, {"标题3"}, 300},
        {[&] { pullDown(); }, page(first, 200), 0, {"标题1", "标题2"}, 200},
    };
    int sent = 0;
    for (const Step& step : steps) {
        // The answer is set before the action, so the request the action triggers finds it.
        backend->replyEnvelope("News/list", 0, "", step.answer);
        step.action();
        // sent counts every News/list call so far, and each step must add one. On failure the
        // count is printed.
        ASSERT_TRUE(waitForCalls("News/list", ++sent)) << sent;
        EXPECT_EQ(backend->lastApiBody("News/list"),
                  (QJsonObject{{"userId", 42}, {"isApp", 1}, {"ts", step.tsSent}}))
            << sent;
        EXPECT_EQ(titles(), step.shown) << sent;
        EXPECT_EQ(list->ts(), step.tsAfter) << sent;
        // Both refresh controls must have stopped after every answer, whether rows came or not.
        EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
        EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
    }
    EXPECT_EQ(list->customNavBar()->titleLabel()->text(), "消息中心");
}

TEST_F(MessageListViewControllerTest, AnswersThatAreNoListLeaveItAsItWas) {
    Response dropped;
    dropped.dropConnection = true;
    struct Case {
        Response answer;
        int rows;
        QStringList toasts;
    };
    // A bare array and a non-array result leave no rows. In a page, only the object entry becomes
    // a row, even with type xyz. An error code then keeps that row and toasts its message, and a
    // dropped connection keeps it silently.
    const Case cases[] = {
        {Response::envelope(0, "", QJsonArray{1, 2}), 0, {}},
        {Response::envelope(0, "", QJsonObject{{"result", "x"}, {"nextTs", 5}}), 0, {}},
        {Response::envelope(0, "", page({7, "a", message("9", "xyz")}, 0)), 1, {}},
        {Response::envelope(3, "服务忙"), 1, {"服务忙"}},
        {dropped, 1, {}},
    };
    // The first case answers the opening load, so the loop pulls down only from the second case
    // on.
    backend->reply("News/list", cases[0].answer);
    open();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        backend->reply("News/list", cases[i].answer);
        if (i > 0) pullDown();
        ASSERT_TRUE(waitForCalls("News/list", i + 1));
        ui::processEvents();
        EXPECT_EQ(list->listArray().size(), cases[i].rows) << i;
        EXPECT_EQ(ui::toasts(), cases[i].toasts) << i;
        // Clears the recorded toasts, so the next case sees only its own.
        ui::forgetToasts();
    }
}

TEST_F(MessageListViewControllerTest, AnEmptyListShowsItsNoticeAndCannotBeTappedOrSwiped) {
    backend->replyEnvelope("News/list", 0, "", page({}, 0));
    open();
    ASSERT_TRUE(waitForCalls("News/list", 1));
    // An empty list still has one row, the notice, and it is 603 points high: 667 less 64.
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)).height(), 667 - 64);
    TableCell* empty = table()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0));
    auto* label = empty->findChild<QLabel*>("EmptyMessageLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "还没有消息哦~");
    // The label sits 100 points above the middle at full width, at y 233. The 90-point image is
    // centred at x 142 and y 133.
    EXPECT_EQ(label->geometry(), QRect(0, 667 / 2 - 100, 375, 20));
    EXPECT_EQ(empty->findChild<QLabel*>("EmptyMessageImage")->geometry(),
              QRect(375 / 2 - 45, 667 / 2 - 200, 90, 90));
    // The notice lies on the pale page colour, as the window draws it.
    const QRect row = ui::frameInWindow(empty);
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(row.center().x(), row.bottom() - 40), QColor("#FAFAFA"));
    // A leftward swipe and a tap on the notice must neither reveal delete nor fetch any message.
    ui::drag(table()->viewport(), QPoint(300, 100), QPoint(100, 102));
    EXPECT_FALSE(empty->isShowingDeleteButton());
    ui::tap(empty);
    ui::processEvents();
    EXPECT_EQ(backend->apiCount("News/readNewsContent"), 0);
}

TEST_F(MessageListViewControllerTest, RowsShowNameAvatarDotAndDateByTheirFields) {
    struct Case {
        QJsonObject fields;
        QString name;
        QString date;
        bool dot;
    };
    // A team name wins. An empty team name with a team avatar shows no name, and with neither, or
    // with a null team name, the user name is used. A stamp with seconds is cut to minutes, and
    // any other stamp is shown as it is. readflag "1" and "2" hide the dot, while "0" and 0 show
    // it.
    const Case cases[] = {
        {{{"compName", "星火团队"}, {"compAvator", "http://x/a.png"}},
         "星火团队",
         "2026/12/01 10:20",
         true},
        {{{"compName", ""}, {"compAvator", "http://x/a.png"}, {"readflag", "1"}},
         "",
         "2026/12/01 10:20",
         false},
        {{{"compName", ""}, {"compAvator", ""}, {"create", "2026/12/01 10:20"}},
         "小助手",
         "2026/12/01 10:20",
         true},
        {{{"compName", QJsonValue()}, {"readflag", 0}, {"create", "2026/12/01"}},
         "小助手",
         "2026/12/01",
         true},
        {{{"readflag", "2"}, {"create", "2026/12/01 10:20:30:99"}},
         "星火团队",
         "2026/12/01 10:20:30:99",
         false},
    };
    QJsonArray messages;
    for (int i = 0; i < int(std::size(cases)); ++i)
        messages.append(message(QString::number(i), "101", cases[i].fields));
    backend->replyEnvelope("News/list", 0, "", page(messages, 1));
    open();
    ASSERT_TRUE(waitForCalls("News/list", 1));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        MsgListViewCell* cell = row(i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->nameLabel()->text(), cases[i].name) << i;
        EXPECT_EQ(cell->dateLabel()->text(), cases[i].date) << i;
        EXPECT_EQ(ui::isShown(cell->readFlag()), cases[i].dot) << i;
        EXPECT_EQ(cell->msgTitleLabel()->text(), "标题" + QString::number(i));
        // Only the last row hides its separator, and every row is 75 points high.
        EXPECT_EQ(ui::isShown(cell->sepLine()), i != int(std::size(cases)) - 1) << i;
        EXPECT_EQ(cell->height(), 75);
    }
}

// A message's team, title and text come from the back end: the row and the opened message
// show them as they are.
TEST_F(MessageListViewControllerTest, AMessagesTextsAreShownAsTheyAreNeverAsMarkup) {
    hostile::Reads reads(*backend);
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        const QJsonObject news =
            message("1", "101", {{"compName", c.text}, {"title", c.text}, {"content", c.text}});
        backend->replyEnvelope("News/list", 0, "", page(QJsonArray{news}, 1));
        backend->replyEnvelope("News/readNewsContent", 0, "", news);
        // The count is taken before open, so each text waits for its own new list load. A new list
        // is pushed on each pass after popping back to the root.
        const int listed = backend->apiCount("News/list");
        open();
        ASSERT_TRUE(waitForCalls("News/list", listed + 1));
        ASSERT_TRUE(ui::waitUntil([&] { return row(0) != nullptr; }));
        EXPECT_EQ(row(0)->nameLabel()->text(), c.text);
        EXPECT_EQ(row(0)->msgTitleLabel()->text(), c.text);
        hostile::expectShownAsText(row(0), c.text);
        // Tapping opens the message screen, and its readNewsContent answer carries the same texts.
        ui::tap(row(0));
        ASSERT_TRUE(ui::waitUntil([&] { return top<MsgContentViewController>() != nullptr; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        auto* content = top<MsgContentViewController>();
        // The team's name is the title; the text is drawn from a document of plain text.
        hostile::expectShownAsText(content->view(), c.text);
        EXPECT_EQ(content->contentLabel()->text(), c.text);
        EXPECT_FALSE(reads.anyRead());
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
}

TEST_F(MessageListViewControllerTest, SwipeDeletesOnTheServerThenTheRow) {
    backend->replyEnvelope(
        "News/list", 0, "",
        page({message("1", "101"), message("2", "101"), message("3", "101")}, 1));
    open();
    ASSERT_TRUE(waitForCalls("News/list", 1));
    auto remove = [&](int r) {
        // Rows are 75 points high, so y is the middle of row r, and a right-to-left drag shows its
        // delete button.
        const int y = r * 75 + 37;
        ui::drag(table()->viewport(), QPoint(300, y), QPoint(120, y + 2));
        ASSERT_TRUE(row(r) && row(r)->isShowingDeleteButton());
        EXPECT_EQ(row(r)->deleteButton()->text(), "删除");
        ui::tap(row(r)->deleteButton());
    };
    // A refused delete must toast its message and keep all three rows.
    backend->replyEnvelope("News/deleteNews", 4, "删除失败");
    remove(1);
    ASSERT_TRUE(waitForCalls("News/deleteNews", 1));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("删除失败"); }));
    EXPECT_EQ(titles(), (QStringList{"标题1", "标题2", "标题3"}));

    backend->replyEnvelope("News/deleteNews", 0, "");
    remove(1);
    ASSERT_TRUE(waitForCalls("News/deleteNews", 2));
    // newsId goes as the string from the list, and userId as a number.
    EXPECT_EQ(backend->lastApiBody("News/deleteNews"),
              (QJsonObject{{"userId", 42}, {"newsId", "2"}}));
    EXPECT_EQ(titles(), (QStringList{"标题1", "标题3"}));
    remove(0);
    ASSERT_TRUE(waitForCalls("News/deleteNews", 3));
    remove(0);
    ASSERT_TRUE(waitForCalls("News/deleteNews", 4));
    EXPECT_TRUE(list->listArray().isEmpty());
    // Deleting the last row brings back the single notice row.
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(table()
                    ->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))
                    ->findChild<QLabel*>("EmptyMessageLabel"));
}

TEST_F(MessageListViewControllerTest, EachTypeFetchesItsRecordInOrderAndOpensItsCard) {
    // Each answer has two records, and the card must show the second one's name, not the first.
    const QJsonObject workOrders{
        {"caseList", QJsonArray{QJsonObject{{"busiName", "旧"}},
                                QJsonObject{{"busiName", "海报张贴"}, {"comm", 1999}}}}};
    backend->replyEnvelope("Case/getMyCase", 0, "", workOrders);
    // Task 404 gets an empty list, so its message opens as plain, and every other task gets two
    // entries.
    backend->onApi("MobileBusi/recommendList", [](const Request& r) {
        const qint64 task = r.json.value("cpId").toInteger();
        if (task == 404) return Response::envelope(0, "", QJsonArray());
        return Response::envelope(
            0, "", QJsonArray{QJsonObject{{"pname", "旧"}}, QJsonObject{{"pname", "试吃推广"}}});
    });
    backend->replyEnvelope("Comp/getCompInfo", 0, "", QJsonObject{{"compName", "星火团队"}});
    // This call is answered with a non-zero code, yet the 305 case still expects its team card.
    backend->replyEnvelope("User/ConfirmUserDept", 126, "已接受");
    struct Case {
        QString type;
        QString extraId;
        QStringList chain;
        QString card;  // what the opened screen shows
    };
    // All four order types fetch the case. 301 fetches the task by extraId, and when none is found
    // it shows a plain screen whose model type reads 101. 305 fetches the team and then
    // ConfirmUserDept, and 103 only ConfirmUserDept. Other types, including an empty one, fetch
    // nothing more.
    const Case cases[] = {
        {"3040", "700", {"News/readNewsContent", "Case/getMyCase"}, "order:海报张贴"},
        {"304", "700", {"News/readNewsContent", "Case/getMyCase"}, "order:海报张贴"},
        {"3041", "700", {"News/readNewsContent", "Case/getMyCase"}, "order:海报张贴"},
        {"3042", "700", {"News/readNewsContent", "Case/getMyCase"}, "order:海报张贴"},
        {"301", "55", {"News/readNewsContent", "MobileBusi/recommendList"}, "task:试吃推广"},
        {"301", "404", {"News/readNewsContent", "MobileBusi/recommendList"}, "plain:101"},
        {"305",
         "700",
         {"News/readNewsContent", "Comp/getCompInfo", "User/ConfirmUserDept"},
         "team:星火团队"},
        {"103", "700", {"News/readNewsContent", "User/ConfirmUserDept"}, "plain:103"},
        {"101", "0", {"News/readNewsContent"}, "plain:101"},
        {"9999", "0", {"News/readNewsContent"}, "plain:9999"},
        {"", "0", {"News/readNewsContent"}, "plain:"},
    };
    QJsonArray messages;
    for (int i = 0; i < int(std::size(cases)); ++i)
        messages.append(
            message(QString::number(i), cases[i].type, {{"extraId", cases[i].extraId}}));
    backend->replyEnvelope("News/list", 0, "", page(messages, 1));
    open();
    ASSERT_TRUE(waitForCalls("News/list", 1));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        // The detail answer is the listed message itself, so its type and extraId match the row.
        backend->replyEnvelope("News/readNewsContent", 0, "", messages[i]);
        const int logged = backend->requests().size();
        // Scrolls row i to the top, so row() finds a cell to tap.
        table()->scrollToRowAtIndexPath(IndexPath::indexPathForRow(i, 0),
                                        TableView::ScrollPositionTop, false);
        ui::processEvents();
        ui::tap(row(i));
        ASSERT_TRUE(ui::waitUntil([&] { return top<MsgContentViewController>() != nullptr; }))
            << c.type.toStdString();
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_EQ(pathsSince(logged), c.chain) << c.type.toStdString();
        auto* content = top<MsgContentViewController>();
        QString shown;
        // Each card kind is read from a fixed label: the third for orders and teams, the fifth for
        // tasks.
        if (c.card.startsWith("plain"))
            shown = "plain:" + content->msgModel().type;
        else if (c.card.startsWith("order"))
            shown = "order:" + content->card()->findChildren<QLabel*>()[2]->text();
        else if (c.card.startsWith("task"))
            shown = "task:" + content->card()->findChildren<QLabel*>()[4]->text();
        else
            shown = "team:" + content->card()->findChildren<QLabel*>()[2]->text();
        EXPECT_EQ(shown, c.card) << c.type.toStdString();
        EXPECT_TRUE(content->hidesBottomBarWhenPushed());
        navigation->popViewController(false);
        ASSERT_EQ(navigation->topViewController(), list);
    }
    // The bodies of the chained requests, with their types.
    EXPECT_EQ(bodies("News/readNewsContent").first(),
              (QJsonObject{{"userId", "42"}, {"newsId", "0"}}));
    EXPECT_EQ(bodies("Case/getMyCase").first(), (QJsonObject{{"userId", "42"},
                                                             {"type", 1},
                                                             {"index", 0},
                                                             {"count", 1},
                                                             {"instanceId", "700"},
                                                             {"cityCode", 310100}}));
    // This API uses capitalised keys, and cpId 55 is the number parsed from the extraId string
    // "55".
    EXPECT_EQ(bodies("MobileBusi/recommendList").first(), (QJsonObject{{"UserId", 42},
                                                                       {"Pageindex", 0},
                                                                       {"Pagesize", 1},
                                                                       {"Citycode", 310100},
                                                                       {"cpId", 55}}));
    // compId and id are numbers parsed from the message's strings "301" and "700".
    EXPECT_EQ(bodies("Comp/getCompInfo").first(), (QJsonObject{{"compId", 301}}));
    EXPECT_EQ(bodies("User/ConfirmUserDept").first(), (QJsonObject{{"id", 700}}));
}

TEST_F(MessageListViewControllerTest, RefusedOrEmptyRecordsOpenNothing) {
    Response dropped;
    dropped.dropConnection = true;
    struct Case {
        QString type;
        QString path;
        Response answer;
        QStringList toasts;
    };
    // An empty or missing caseList, a non-array task list and a dropped connection open nothing
    // silently. A non-zero code opens nothing and toasts its message, even at readNewsContent.
    const Case cases[] = {
        {"3041",
         "Case/getMyCase",
         Response::envelope(0, "", QJsonObject{{"caseList", QJsonArray()}}),
         {}},
        {"3041", "Case/getMyCase", Response::envelope(0, "", QJsonObject()), {}},
        {"3041", "Case/getMyCase", Response::envelope(2, "无此工单"), {"无此工单"}},
        {"301", "MobileBusi/recommendList", Response::envelope(0, "", QJsonObject()), {}},
        {"301", "MobileBusi/recommendList", Response::envelope(999, "暂无"), {"暂无"}},
        {"305", "Comp/getCompInfo", Response::envelope(2, "团队不存在"), {"团队不存在"}},
        {"305", "Comp/getCompInfo", dropped, {}},
        {"103", "User/ConfirmUserDept", dropped, {}},
        {"101", "News/readNewsContent", Response::envelope(5, "消息不存在"), {"消息不存在"}},
    };
    for (const Case& c : cases) {
        // Clears the log, so waitForCalls counts only this case's requests.
        backend->clearLog();
        const QJsonObject m = message("1", c.type);
        backend->replyEnvelope("News/list", 0, "", page({m}, 1));
        backend->replyEnvelope("News/readNewsContent", 0, "", m);
        backend->reply(c.path, c.answer);
        open();
        ASSERT_TRUE(waitForCalls("News/list", 1));
        ui::tap(row(0));
        ASSERT_TRUE(waitForCalls(c.path, 1)) << c.path.toStdString();
        ui::processEvents();
        EXPECT_EQ(navigation->topViewController(), list) << c.path.toStdString();
        EXPECT_EQ(ui::toasts(), c.toasts) << c.path.toStdString();
        // The dot went at once, whatever the server said after.
        EXPECT_EQ(list->listArray().first().readflag, "1");
        EXPECT_FALSE(ui::isShown(row(0)->readFlag()));
        ui::forgetToasts();
        navigation->popToRootViewController(false);
        backend->reply("Case/getMyCase", Response::envelope(0, ""));
    }
}

TEST_F(MessageListViewControllerTest, IdsThatAreNoNumbersNameNothing) {
    // Neither id is a plain number, so no team lookup is made and the list stays on top.
    const QJsonObject m = message("1", "305", {{"compId", "12; DROP"}, {"extraId", "../7"}});
    backend->replyEnvelope("News/list", 0, "", page({m}, 1));
    backend->replyEnvelope("News/readNewsContent", 0, "", m);
    open();
    ASSERT_TRUE(waitForCalls("News/list", 1));
    ui::tap(row(0));
    ASSERT_TRUE(waitForCalls("News/readNewsContent", 1));
    ui::processEvents();
    EXPECT_EQ(backend->apiCount("Comp/getCompInfo"), 0);
    EXPECT_EQ(navigation->topViewController(), list);
}

TEST_F(MessageListViewControllerTest, BackReturnsToTheRootOfTheStack) {
    navigation->pushViewController(new ViewController(), false);
    open();
    // The stack holds the root, a plain screen and the list, and back must go to the root, not one
    // level down.
    ASSERT_EQ(navigation->viewControllers().size(), 3);
    ui::tap(list->customNavBar()->findChild<QWidget*>("backTapArea"));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
}

TEST_F(MessageListViewControllerTest, AnAnswerAfterThePopOpensNothing) {
    const QJsonObject m = message("1", "101");
    backend->replyEnvelope("News/list", 0, "", page({m}, 1));
    // The detail answer is held until it is released, so the pop comes first.
    backend->holdBack("News/readNewsContent", Response::envelope(0, "", m));
    open();
    ASSERT_TRUE(waitForCalls("News/list", 1));
    ui::tap(row(0));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    navigation->popViewController(false);
    backend->releaseHeld();
    // The answer lands before the event loop gets round to deleting the popped list (as when
    // it comes in the same turn as the back tap): only events other than deletions are run.
    ASSERT_TRUE(ui::waitForRequestsKeepingDeletions(10000));
    ASSERT_TRUE(list) << "the popped list went before its answer came";
    ui::processEvents();
    // Nothing is pushed, no busy overlay is shown, and the list is still deleted later.
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    EXPECT_TRUE(ui::waitUntil([&] { return list.isNull(); }));
}

// An opened card is cut to its rounded corners with edges that blend into the page, and its
// border runs whole around it, over the answer buttons along its bottom edge too.
TEST_F(MessageListViewControllerTest, OpenedCardsHaveSmoothCornersInsideAWholeBorder) {
    backend->replyEnvelope("Comp/getCompInfo", 0, "", QJsonObject{{"compName", "星火团队"}});
    backend->replyEnvelope("User/ConfirmUserDept", 0, "");
    struct Case {
        QString type;
        bool buttons;
    };
    // Types 103 and 305 show the answer buttons along the card's bottom, and 101 shows none.
    const Case cases[] = {{"103", true}, {"101", false}, {"305", true}};
    QJsonArray messages;
    for (const Case& c : cases) messages.append(message(QString::number(messages.size()), c.type));
    backend->replyEnvelope("News/list", 0, "", page(messages, 1));
    open();
    ASSERT_TRUE(waitForCalls("News/list", 1));
    const QColor border(look::kSeparator);
    // These are the card's own colours, passed to corners::read along with the radius.
    const QList<QColor> own{Qt::white, border, QColor(look::kCellSeparator),
                            QColor(look::kDeepOrange)};
    // Edge pixels within 12 of a corner lie on the arc, so the straight-edge scans start and end
    // 12 in.
    constexpr int kCardRadius = 12;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.type.toStdString());
        backend->replyEnvelope("News/readNewsContent", 0, "", messages[i]);
        ui::tap(row(i));
        ASSERT_TRUE(ui::waitUntil([&] { return top<MsgContentViewController>() != nullptr; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        auto* content = top<MsgContentViewController>();
        ASSERT_EQ(ui::isShown(content->acceptButton()), c.buttons);

        const corners::Reading reading = corners::read(content->card(), kCardRadius, own);
        EXPECT_TRUE(reading.smooth()) << reading.text();
        const QRect f = reading.frame;
        QStringList notBorder;
        for (int x = f.left() + kCardRadius; x <= f.right() - kCardRadius; ++x)
            for (int y : {f.top(), f.bottom()})
                if (reading.shot.pixelColor(x, y) != border)
                    notBorder << QString("%1,%2").arg(x).arg(y);
        for (int y = f.top() + kCardRadius; y <= f.bottom() - kCardRadius; ++y)
            for (int x : {f.left(), f.right()})
                if (reading.shot.pixelColor(x, y) != border)
                    notBorder << QString("%1,%2").arg(x).arg(y);
        // Prints the first eight off-colour pixels as x,y along with the total, so an empty string
        // means every scanned edge pixel is border.
        EXPECT_EQ(notBorder.mid(0, 8).join(' ').toStdString(), "")
            << notBorder.size() << " edge pixels";
        navigation->popViewController(false);
        ASSERT_EQ(navigation->topViewController(), list);
    }
}
