/*
 * Tests CategpriesViewController against a scripted backend. SetUp stores a user id and a city
 * code, answers Frame/GetAllSku with the fixed kCategories list, and answers
 * MobileBusi/recommendList from the `pages` map, or else with a generated page of 15 tasks. Each
 * test builds the screen with open() inside a navigation stack whose bar is hidden. It then waits
 * on the count of list requests with waitForRequests and checks the request bodies, the table's
 * sections, the page index, the toasts, the filter bar and the detail screen's callbacks. The
 * handler reads `pages` on every request, so a test can change an answer between two loads.
 */
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <limits>

#include "market/AreaSortView.h"
#include "market/CategpriesViewController.h"
#include "market/ClassSortView.h"
#include "market/EmptySkuCell.h"
#include "market/HomeOrderCell.h"
#include "market/LocationFixtures.h"
#include "market/SortView.h"
#include "platform/NavigationController.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"
#include "support/AppTest.h"
#include "support/Toasts.h"
#include "taskdetail/OrderDetailViewController.h"
#include "taskdetail/OrderHeaderModel.h"

using backend::Request;
using backend::Response;

namespace {
// Builds one task whose ids follow n: n = 2 gives pid 2, cpid 1002 and pname "任务2", with count 10.
// These are the values the detail test reads back as strings.
QJsonObject categoryTask(int n) {
    return {{"pid", n},
            {"cpid", 1000 + n},
            {"pname", QString("任务%1").arg(n)},
            {"count", 10},
            {"totlecount", 20},
            {"limit", 3},
            {"skuname", "餐饮"},
            {"cities", "310100"},
            {"arealist", "0"},
            {"endtime", "2027-01-31"},
            {"starttime", "2026-12-01"},
            {"compname", "团队"}};
}

// Tasks with consecutive pids from `first`. For example, taskPage(15, 7) holds pids 15 to 21, so
// after the default page 0 (pids 0 to 14) index 21 holds pid 21.
QJsonArray taskPage(int first, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) list.append(categoryTask(first + i));
    return list;
}

// Two parents give FatherId as the number 0 and as the string "0". The child 11 points at parent
// 1, and entry 99 points at FatherId 77, which no entry has. The first test expects three rows in
// the left list, and a later test's comment shows that one of those rows is "全部品类".
const QJsonArray kCategories{
    QJsonObject{{"Id", 1}, {"Name", "餐饮"}, {"FatherId", 0}, {"Level", 1}},
    QJsonObject{{"Id", 2}, {"Name", "零售"}, {"FatherId", "0"}, {"Level", 1}},
    QJsonObject{{"Id", 11}, {"Name", "快餐"}, {"FatherId", "1"}, {"Level", 2}},
    QJsonObject{{"Id", 99}, {"Name", "孤儿"}, {"FatherId", "77"}, {"Level", 2}},
};
}  // namespace

class CategpriesViewControllerTest : public AppTest {
protected:
    // The stored "42" and "310100" come back as the numbers UserId and Citycode in the list
    // request's body.
    void SetUp() override {
        AppTest::SetUp();
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("42", "userID");
        defaults.setObject("310100", "CityID");
        backend->replyEnvelope("Frame/GetAllSku", "0", "", kCategories);
        // Pages of 15 tasks by default; tests script the pages they need.
        backend->onApi("MobileBusi/recommendList", [this](const Request& r) {
            // Scripted pages come first. Any other index p gets pids 15p to 15p+14, so page 1
            // unscripted would hold pids 15 to 29.
            const int page = int(r.json.value("Pageindex").toInteger());
            if (pages.contains(page)) return pages[page];
            return Response::envelope(0, "", taskPage(page * 15, 15));
        });
    }

    // The screen is pushed without animation onto a stack whose root is a plain ViewController.
    // Tests therefore find a tapped task's detail as topViewController and can pop back to the
    // root. window, nav and screen are kept in the fixture for the later checks.
    CategpriesViewController* open(const QString& sku = "1", const QString& name = "餐饮") {
        window = makeWindow();
        auto* root = new ViewController();
        nav = new NavigationController(root);
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        screen = new CategpriesViewController();
        screen->setSku(sku);
        screen->setSkuName(name);
        nav->pushViewController(screen, false);
        return screen;
    }

    // n counts every list request since the log was last cleared, not just new ones. The helper
    // returns false if either the count or the finishing of in-flight requests times out.
    bool waitForRequests(int n) {
        return ui::waitUntil([&] { return backend->apiCount("MobileBusi/recommendList") >= n; }) &&
               ui::waitForRequestsToFinish();
    }
    int sections() { return screen->tableView()->numberOfSections(); }
    // Loading more works through the table's footer. A list whose footer was removed (the
    // empty-row case) fails the assertion here.
    void loadMore() {
        ASSERT_TRUE(screen->tableView()->refreshFooter());
        screen->tableView()->refreshFooter()->beginRefreshing();
    }

    // Keyed by the Pageindex a request asks for.
    QHash<int, Response> pages;
    Window* window = nullptr;
    NavigationController* nav = nullptr;
    CategpriesViewController* screen = nullptr;
};

// The list request carries all nine keys even when location, area and order are unset: those go as
// empty strings. The categories are fetched with an empty body.
TEST_F(CategpriesViewControllerTest, FirstPageSendsTheNineKeysAndListsTheTasks) {
    open();
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(backend->lastApiBody("MobileBusi/recommendList"), (QJsonObject{{"UserId", 42},
                                                                             {"Sku", "1"},
                                                                             {"Pagesize", 15},
                                                                             {"Pageindex", 0},
                                                                             {"Citycode", 310100},
                                                                             {"Longitude", ""},
                                                                             {"Latitude", ""},
                                                                             {"Inside", ""},
                                                                             {"Orderby", ""}}));
    EXPECT_EQ(backend->lastApiBody("Frame/GetAllSku"), QJsonObject());
    // One section per task of the default first page.
    EXPECT_EQ(sections(), 15);
    EXPECT_TRUE(screen->tableView()->refreshFooter());
    EXPECT_EQ(screen->tableView()->refreshFooter()->title(RefreshControl::Idle), "上拉加载更多");
    EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), "Tavik");
    // The orphan category is in no list; the bar starts as its strip.
    EXPECT_EQ(screen->sortView()->height(), SortView::kStripHeight);
    EXPECT_EQ(screen->sortView()->skuView()->leftTableView()->numberOfRowsInSection(0), 3);
}

// Page 1 adds 7 tasks and page 2 is refused. Then page 2's connection drops, and finally page 2
// answers with an empty array. The index only moves forward on an answer that succeeds.
TEST_F(CategpriesViewControllerTest, PagingAppendsAndNeverSkipsAPage) {
    pages[1] = Response::envelope(0, "", taskPage(15, 7));
    pages[2] = Response::envelope("999", "无数据");
    open();
    ASSERT_TRUE(waitForRequests(1));
    loadMore();
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(sections(), 22);
    EXPECT_EQ(screen->orderArray()[21].pid, 21);
    EXPECT_EQ(screen->pageIndex(), 1);

    loadMore();
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(ui::toasts(), QStringList{"没有更多数据了"});
    // A refused page shows one toast and leaves both the index and the rows as they were.
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(sections(), 22);

    Response dropped;
    dropped.dropConnection = true;
    pages[2] = dropped;
    loadMore();
    ASSERT_TRUE(
        ui::waitUntil([] { return ui::toasts().contains("连接错误，请检查您的网络连接设置！"); }));
    // A dropped connection also keeps the index at 1, so the next pull asks for page 2 again.
    EXPECT_EQ(screen->pageIndex(), 1);

    pages[2] = Response::envelope(0, "", QJsonArray());
    loadMore();
    // loadMore has already sent its request, so waiting for the count already reached only waits
    // for that request to finish.
    const int before = backend->apiCount("MobileBusi/recommendList");
    ASSERT_TRUE(waitForRequests(before));
    const auto requests = backend->apiRequests("MobileBusi/recommendList");
    // The fourth request still asks for page 2, never 3: neither failure advanced the index.
    EXPECT_EQ(requests.last().json.value("Pageindex").toInt(), 2);
    EXPECT_EQ(screen->pageIndex(), 2);  // an empty page keeps its index
    EXPECT_EQ(sections(), 22);
}

// Page 0 is refused only after the first load. Choosing row 1 of the area list (entry 1 of the
// bar) sends Inside "1" and restarts at page 0. The refused first page then leaves an empty list:
// one section with the empty cell, no footer, and no toast.
TEST_F(CategpriesViewControllerTest, FilterChoiceAnsweredEmptyShowsTheEmptyRow) {
    open();
    ASSERT_TRUE(waitForRequests(1));
    pages[0] = Response::envelope("999", "无数据");
    SortView* bar = screen->sortView();
    ui::tap(bar->entry(1));
    ui::tap(bar->areaView()->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(waitForRequests(2));
    const QJsonObject body = backend->lastApiBody("MobileBusi/recommendList");
    EXPECT_EQ(body.value("Inside").toString(), "1");
    EXPECT_EQ(body.value("Pageindex").toInt(), 0);
    EXPECT_TRUE(screen->orderArray().isEmpty());
    EXPECT_EQ(sections(), 1);
    EXPECT_FALSE(screen->tableView()->refreshFooter());
    auto* empty = qobject_cast<EmptySkuCell*>(
        screen->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->messageLabel()->text(), "一个Tavik都没有哎！快去通知团队接活吧！");
    // The empty row is expected to be 667 − 64 − 45 = 558 high.
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 667 - 64 - 45);
    EXPECT_TRUE(ui::toasts().isEmpty());
}

// Three broken category answers: a refusal with code 5, a success whose payload is an object
// rather than an array, and a dropped connection. Only the refusal toasts its message. In every
// case the screen builds neither the sort bar nor the table and never asks for tasks.
TEST_F(CategpriesViewControllerTest, CategoriesThatFailLeaveOnlyTheNavigationBar) {
    struct Case {
        Response answer;
        QStringList toasts;
    };
    Response dropped;
    dropped.dropConnection = true;
    const Case cases[] = {
        {Response::envelope(5, "分类出错"), {"分类出错"}},
        {Response::envelope(0, "", QJsonObject{{"Id", 1}}), {}},
        {dropped, {}},
    };
    for (const Case& c : cases) {
        ui::forgetToasts();
        backend->reply("Frame/GetAllSku", c.answer);
        open();
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/GetAllSku") >= 1; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        EXPECT_EQ(ui::toasts(), c.toasts);
        EXPECT_FALSE(screen->sortView());
        EXPECT_FALSE(screen->tableView());
        EXPECT_EQ(backend->apiCount("MobileBusi/recommendList"), 0);
        // Clearing the log resets apiCount, so the next case's wait for one categories request
        // counts only its own.
        backend->clearLog();
        delete window;  // with its toasts
    }
}

// Each grab lowers only the tapped row's count (10 to 9), and two give-ups raise it to 11. Rows
// around it stay at 10, and no list request is sent to refresh the count.
TEST_F(CategpriesViewControllerTest, GrabInTheDetailCorrectsTheCountInPlace) {
    open();
    ASSERT_TRUE(waitForRequests(1));
    ui::tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{2, 0}));
    auto* detail = qobject_cast<OrderDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderModel()->pname, "任务2");
    // The detail's model holds the task's numbers as text: cpid 1002 becomes "1002".
    EXPECT_EQ(detail->orderModel()->cpid, "1002");
    EXPECT_EQ(detail->orderModel()->count, "10");
    EXPECT_EQ(detail->orderModel()->orderType, 0);
    const int requests = backend->apiCount("MobileBusi/recommendList");
    detail->grabCallBack()();
    EXPECT_EQ(screen->orderArray()[2].count, 9);
    EXPECT_EQ(screen->orderArray()[1].count, 10);
    detail->giveUpCallBack()();
    detail->giveUpCallBack()();
    EXPECT_EQ(screen->orderArray()[2].count, 11);
    EXPECT_EQ(backend->apiCount("MobileBusi/recommendList"), requests);
}

// The detail keeps its grab callback after the list is popped and destroyed. The QPointer turns
// null once the list is deleted, and calling grab after that must not reach the list.
TEST_F(CategpriesViewControllerTest, DetailOutlivingTheListCorrectsNothing) {
    open();
    ASSERT_TRUE(waitForRequests(1));
    ui::tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{2, 0}));
    auto* detail = qobject_cast<OrderDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    const auto grab = detail->grabCallBack();
    const QPointer<CategpriesViewController> list(screen);
    nav->popToRootViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return list.isNull(); }));
    grab();  // the list is gone: nothing to correct, nothing touched (the sanitizers watch)
}

// The screen is the window's root with no navigation stack. A tap on a task therefore leaves the
// root in place and puts no detail among the window's children.
TEST_F(CategpriesViewControllerTest, WithoutANavigationStackATapOpensNothing) {
    window = makeWindow();
    screen = new CategpriesViewController();
    screen->setSku("1");
    screen->setSkuName("餐饮");
    window->setRootViewController(screen);
    ASSERT_TRUE(waitForRequests(1));
    // The leak check of the sanitizer build sees a detail made and dropped.
    ui::tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{2, 0}));
    EXPECT_EQ(window->rootViewController(), screen);
    EXPECT_TRUE(window->findChildren<OrderDetailViewController*>().isEmpty());
}

// Row 0 starts at the largest qint64 and row 1's count is text below the smallest qint64, which is
// read as min. A give-up at max stays at max and a grab lowers it to max − 1. A grab at min stays
// at min.
TEST_F(CategpriesViewControllerTest, CountCorrectionsStopAtTheLimitsOfNumbers) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QJsonArray list = taskPage(0, 2);
    QJsonObject full = list[0].toObject();
    full["count"] = max;
    full["totlecount"] = max;
    list[0] = full;
    QJsonObject empty = list[1].toObject();
    empty["count"] = "-99999999999999999999";
    list[1] = empty;
    pages.insert(0, Response::envelope(0, "", list));
    open();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_EQ(screen->orderArray().size(), 2);
    EXPECT_EQ(screen->orderArray()[1].count, min);

    ui::tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    auto* detail = qobject_cast<OrderDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    detail->giveUpCallBack()();
    EXPECT_EQ(screen->orderArray()[0].count, max);
    detail->grabCallBack()();
    EXPECT_EQ(screen->orderArray()[0].count, max - 1);
    // Popping and running events lets the first detail go before the second row is tapped.
    nav->popViewController(false);
    ui::processEvents();

    ui::tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{1, 0}));
    detail = qobject_cast<OrderDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    detail->grabCallBack()();
    EXPECT_EQ(screen->orderArray()[1].count, min);
}

// The pull-down's request gets the 400 ms answer with pids 500 to 502. The filter choice's
// request, sent after it, gets pids 800 and 801 at once. Only the newest request's answer may fill
// the table, and the network HUD count must be back at zero afterwards.
TEST_F(CategpriesViewControllerTest, AnswersOfASupersededRequestAreDropped) {
    open();
    ASSERT_TRUE(waitForRequests(1));
    // A slow pull-down, overtaken by a filter choice whose answer comes first.
    Response slow = Response::envelope(0, "", taskPage(500, 3));
    slow.delayMs = 400;
    pages[0] = slow;
    screen->tableView()->refreshHeader()->beginRefreshing();
    pages[0] = Response::envelope(0, "", taskPage(800, 2));
    SortView* bar = screen->sortView();
    ui::tap(bar->entry(1));
    ui::tap(bar->areaView()->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(2, 0)));
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(sections(), 2);
    EXPECT_EQ(screen->orderArray()[0].pid, 800);
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
}

// The odd rows are a text pid, a null count, a 5000-character name with a negative count, a bare
// number, and an empty object. Three sections are expected, so the bare number yields no row while
// the empty object still does, and every row is a HomeOrderCell.
TEST_F(CategpriesViewControllerTest, MalformedTasksShowWithoutCrashing) {
    QJsonArray odd{QJsonObject{{"pid", "abc"}, {"count", QJsonValue()}, {"totlecount", 0}},
                   QJsonObject{{"pname", QString(5000, QChar(u'长'))}, {"count", -3}},
                   QJsonValue(7), QJsonObject{}};
    pages[0] = Response::envelope(0, "", odd);
    open();
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(sections(), 3);
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(qobject_cast<HomeOrderCell*>(
            screen->tableView()->cellForRowAtIndexPath(IndexPath{s, 0})));
}

// A category list that names the same parents again and again (as a broken or hostile
// service may) shows each parent once, with its children once: the lists stay as long as
// the answer, not its square.
TEST_F(CategpriesViewControllerTest, ParentsListedManyTimesShowOnceWithTheirChildren) {
    // 6000 entries that repeat just one parent and one child.
    QJsonArray repeated;
    for (int i = 0; i < 3000; ++i) {
        repeated.append(QJsonObject{{"Id", 1}, {"Name", "餐饮"}, {"FatherId", 0}, {"Level", 1}});
        repeated.append(QJsonObject{{"Id", 11}, {"Name", "快餐"}, {"FatherId", "1"}, {"Level", 2}});
    }
    backend->replyEnvelope("Frame/GetAllSku", "0", "", repeated);
    open();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(screen->sortView());
    ClassSortView* categories = screen->sortView()->skuView();
    EXPECT_EQ(categories->leftTableView()->numberOfRowsInSection(0), 2);   // "全部品类", 餐饮
    EXPECT_EQ(categories->rightTableView()->numberOfRowsInSection(0), 2);  // "全部", 快餐
}

// Leaving the list with its requests on the way: the categories' refusal that comes later
// shows nothing and reaches no gone screen, while the city list the screen asked for is
// still stored, since the city tool fetches it for the whole app.
TEST_F(CategpriesViewControllerTest, LeavingEndsTheScreensRequestsButTheCityListIsStored) {
    // Both answers arrive 300 ms late, after the back button has destroyed the screen. The
    // category refusal must show no toast and push nothing. The city list is still written to the
    // city file and read back as three cities.
    Response refused = Response::envelope(7, "品类暂不可用");
    refused.delayMs = 300;
    backend->reply("Frame/GetAllSku", refused);
    Response cities = Response::envelope(0, "", fixtures::demoCities());
    cities.delayMs = 300;
    backend->reply("Frame/GetCityOrder", cities);
    open();
    ASSERT_TRUE(ui::waitUntil([&] {
        return backend->apiCount("Frame/GetAllSku") == 1 &&
               backend->apiCount("Frame/GetCityOrder") == 1;
    }));
    const QPointer<CategpriesViewController> list(screen);
    ui::tapOnWindow(screen->customNavBar()->backButton());
    ASSERT_TRUE(ui::waitUntil([&] { return list.isNull(); }));

    ASSERT_TRUE(ui::waitUntil([] { return QFile::exists(CityRequestTool::cityFilePath()); }));
    EXPECT_EQ(CityRequestTool::sharedInstance()->getLocalCityArray().size(), 3);
    // Longer than the refusal takes to come.
    ASSERT_TRUE(fixtures::flushRequests(*backend, 400));
    ui::processEvents();
    EXPECT_TRUE(ui::toasts().isEmpty());
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().first());
    EXPECT_EQ(backend->apiCount("MobileBusi/recommendList"), 0);
}
