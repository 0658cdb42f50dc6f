/*
 * Tests of the market's home screen, shown at the root of a navigation stack in a window and fed
 * by a fake back end. The fixture saves a signed-in worker with network and location, and queues
 * answers for tasks, categories, banners, unread count and city order before each test. Each test
 * then changes the queued answers or saved values, drives the screen by appearing, pull-down,
 * taps, scrolling or notifications, and reads back requests, rows, pushed screens, toasts and
 * analytics events. Several tests send answers late to check that a stale answer or a finished
 * role check never acts on data that has changed since.
 */
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "HomeOrderFixtures.h"
#include "kits/AnalyticsKit.h"
#include "market/CategpriesViewController.h"
#include "market/HomeOrderCell.h"
#include "market/HomeTitleView.h"
#include "market/HomeViewController.h"
#include "market/JobCollectionView.h"
#include "market/JobCollectionViewCell.h"
#include "market/JobCycleView.h"
#include "market/LocationFixtures.h"
#include "market/LoctionPopView.h"
#include "messages/MessageListViewController.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshHeader.h"
#include "platform/UserDefaults.h"
#include "platform/ViewAlpha.h"
#include "platform/Window.h"
#include "services/ButtonSuperscript.h"
#include "shell/CustomNaviBar.h"
#include "shell/URLViewController.h"
#include "shell/WebView.h"
#include "support/AppTest.h"
#include "support/HostileTexts.h"
#include "support/Toasts.h"
#include "taskdetail/OrderDetailHeaderView.h"
#include "taskdetail/OrderDetailViewController.h"

using backend::Request;
using backend::Response;
using fixtures::store;
using homeFixtures::png;
using homeFixtures::shownColour;
using homeFixtures::task;

namespace {
// Task i has 100 copies and 10 + i open, so row 2 carries an open count of 12.
QJsonArray recommendedTasks(int count, const QString& prefix = "任务") {
    QJsonArray list;
    for (int i = 0; i < count; ++i) list.append(task(prefix + QString::number(i), 100, 10 + i));
    return list;
}

// Category i has id 10 + i, so the fifth category is id 15.
QJsonArray categoryList(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"Id", 10 + i}, {"Name", QString("分类%1").arg(i)}});
    return list;
}

// Number of logged analytics events with this name.
int countEvents(const QString& name) {
    int n = 0;
    for (const AnalyticsKit::Event& e : AnalyticsKit::events()) n += e.name == name;
    return n;
}
}  // namespace

class HomeViewControllerTest : public AppTest {
protected:
    // Signed-in user 42 in city 131 with the worker role and network up; each API below answers
    // code "0" until a test queues another answer.
    void SetUp() override {
        AppTest::SetUp();
        store("userID", "42");
        store("CityID", "131");
        store("type", "master");
        store("kNetStatus", "YES");
        store("Address", "北京市东城区东长安街1号");
        store("ShortAddress", "东长安街");
        backend->replyEnvelope("MobileBusi/recommendList", "0", "", recommendedTasks(3));
        backend->replyEnvelope("Frame/GetSkuList", "0", "", categoryList(8));
        backend->replyEnvelope("Frame/getBanner", "0", "", QJsonArray{});
        backend->replyEnvelope("News/number", "0", "", QJsonObject{{"unreadNum", 3}});
        backend->replyEnvelope("Frame/GetCityOrder", "0", "",
                               QJsonArray{QJsonObject{{"bdcode", "131"}, {"name", "北京市"}}});
    }

    // The screen at the root of a navigation stack in a shown window, once its first
    // task answer is in.
    HomeViewController* showHome(bool waitForTasks = true) {
        // The window owns the navigation stack, which owns the home screen; setting the root shows
        // the screen and starts its first requests.
        window = makeWindow();
        home = new HomeViewController();
        navigation = new NavigationController(home);
        window->setRootViewController(navigation);
        if (waitForTasks) {
            // Tests that expect no task answer pass false, since this wait would otherwise fail.
            EXPECT_TRUE(ui::waitUntil([&] { return !home->orderArray().isEmpty(); }));
        }
        return home;
    }
    QStringList shownTaskNames() const {
        QStringList names;
        for (TableCell* cell : home->mainTableView()->visibleCells())
            if (auto* task = qobject_cast<HomeOrderCell*>(cell))
                names.append(task->pnameLabel()->text());
        return names;
    }
    QString emptyRowText() const {
        // The table is reloaded first, so the empty row exists and shows the latest message; the
        // text below reports when no empty row is found.
        home->mainTableView()->reloadData();
        auto* label = ui::findByName<QLabel>(home->mainTableView(), "emptyLabel");
        return label ? label->text() : QString("(no empty row)");
    }
    void tapRow(int row) {
        // Scrolled without animation and followed by pending events, so the row's cell exists
        // before it is tapped.
        home->mainTableView()->scrollToRowAtIndexPath(IndexPath{0, row},
                                                      TableView::ScrollPositionTop, false);
        ui::processEvents();
        ui::tap(home->mainTableView()->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    ViewController* top() const { return navigation->topViewController(); }

    Window* window = nullptr;
    HomeViewController* home = nullptr;
    NavigationController* navigation = nullptr;
};

// The first requests carry the user, page 0, 20 per page and the city, all as JSON numbers rather
// than texts.
TEST_F(HomeViewControllerTest, LoadsTasksCategoriesAndBannersWithTheBodiesTheServerExpects) {
    showHome();
    EXPECT_EQ(backend->lastApiBody("MobileBusi/recommendList"),
              (QJsonObject{{"UserId", 42}, {"Pageindex", 0}, {"Pagesize", 20}, {"Citycode", 131}}));
    const QJsonObject body = backend->lastApiBody("MobileBusi/recommendList");
    for (const char* key : {"UserId", "Pageindex", "Pagesize", "Citycode"})
        EXPECT_TRUE(body.value(key).isDouble()) << key;
    ASSERT_TRUE(ui::waitUntil([&] { return home->skuArray().size() == 8; }));
    EXPECT_EQ(backend->lastApiBody("Frame/GetSkuList"), (QJsonObject{{"fatherid", 0}}));
    EXPECT_TRUE(backend->lastApiBody("Frame/getBanner").isEmpty());
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("News/number") == 1; }));

    // Three rows show under the banners and the grid.
    EXPECT_EQ(shownTaskNames(), (QStringList{"任务0", "任务1", "任务2"}));
    // The grid shows the categories, their ids as text, and keeps them for the next start.
    EXPECT_EQ(home->skuArray()[3].pageID, "13");
    EXPECT_EQ(home->skuArray()[3].name, "分类3");
    EXPECT_EQ(home->skuArray()[3].remark, "");
    EXPECT_EQ(home->skuView()->jobCollectionView()->visibleCells().size(), 8);
    // The categories are archived once the answer is in, so the next start can show them before
    // any answer.
    const auto stored = HomeViewController::getLocalSkuArray();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 8);
    EXPECT_EQ(stored->at(7).pageID, "17");
    // The list fills the screen's view (in the tab bar that view ends at the bar).
    EXPECT_EQ(home->mainTableView()->geometry(), QRect(0, 0, 375, 667));
    // The header holds the banners and the category grid; the test pins its total height at 146 +
    // 162.
    EXPECT_EQ(home->tableHeaderView()->height(), 146 + 162);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // The custom bar starts fully transparent over the banners.
    EXPECT_EQ(ViewAlpha::alpha(home->customNavBar()), 0);
}

TEST_F(HomeViewControllerTest, TaskAndTeamNamesAreShownAsTheyAreNeverAsMarkup) {
    // The reads object records any resource the shown texts make the app fetch.
    hostile::Reads reads(*backend);
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        QJsonObject named = task(c.text);
        named.insert("compname", c.text);
        backend->replyEnvelope("MobileBusi/recommendList", "0", "", QJsonArray{named});
        showHome();
        // Each hostile text is both the task name and the team name of a single-row answer.
        ASSERT_TRUE(ui::waitUntil([&] { return shownTaskNames() == QStringList{c.text}; }));
        auto* row = qobject_cast<HomeOrderCell*>(
            home->mainTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->teamNameLabel()->text(), c.text);
        hostile::expectShownAsText(row, c.text);
        // Showing the texts must not fetch anything, which would mean they had been rendered as
        // markup.
        EXPECT_FALSE(reads.anyRead());
    }
}

// Every answer to the task request either fills, empties or keeps the list, and none makes the
// screen fail.
TEST_F(HomeViewControllerTest, TaskAnswersFillOrEmptyTheListAndBadOnesNeverCrash) {
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", recommendedTasks(25));
    showHome();
    EXPECT_EQ(home->orderArray().size(), 25);

    // Each answer leaves the list or its empty-row text different from before, so the
    // test sees when it has been taken.
    struct Case {
        Response answer;
        int tasksAfter;
        QString emptyMsg;
        QString toast;
    };
    // The two empty-row texts: one while tasks exist, one when there are none.
    const QString loading = "列表努力加载中...";
    const QString none = "很抱歉，当前没有任务~";
    auto withObj = [](const QJsonValue& obj) { return Response::envelope("0", "", obj); };
    // The body is cut short, so it is not valid JSON.
    Response broken = Response::bytes("{\"retCode\": 0, \"retObj\": [", "application/json");
    const QJsonObject hugeName = task(QString(100000, QChar('x')));
    // A non-zero code keeps the 25 tasks; a null or object answer empties the list; in the mixed
    // array only the two objects become tasks; the broken body keeps the list and toasts; a null
    // retCode keeps the list but sets the no-task text.
    const Case cases[] = {
        {Response::envelope("999", "没有了"), 25, none, ""},
        {withObj(QJsonArray{}), 0, none, ""},
        {withObj(recommendedTasks(2)), 2, loading, ""},
        {withObj(QJsonValue()), 0, none, ""},
        {withObj(recommendedTasks(1)), 1, loading, ""},
        {withObj(QJsonObject{{"pname", "x"}}), 0, none, ""},
        {withObj(QJsonArray{1, "x", QJsonValue(), QJsonArray{}, QJsonObject{}, hugeName}), 2,
         loading, ""},
        {broken, 2, loading, "连接服务器错误！请检查网络后重试！"},
        {Response::json(QJsonObject{{"retCode", QJsonValue()}}), 2, none, ""},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round++);
        ui::forgetToasts();
        backend->reply("MobileBusi/recommendList", c.answer);
        // Appearing again sends a new task request, which receives the queued answer.
        home->viewWillAppear(false);
        // The broken body changes neither the list nor its text, so only the toast shows that it
        // was handled.
        if (!c.toast.isEmpty()) {
            ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        } else {
            ASSERT_TRUE(ui::waitUntil([&] {
                return home->orderArray().size() == c.tasksAfter && home->emptyMsg() == c.emptyMsg;
            }));
        }
        EXPECT_EQ(home->orderArray().size(), c.tasksAfter);
        if (c.tasksAfter == 0) {
            EXPECT_EQ(emptyRowText(), c.emptyMsg);
        } else {
            // Only three rows fit under the header on this screen.
            EXPECT_EQ(shownTaskNames().size(), std::min(c.tasksAfter, 3));
        }
    }
}

// With the network marked down, appearing asks for categories but not for tasks, and shows the
// empty text at once.
TEST_F(HomeViewControllerTest, NoNetworkAtAnAppearanceAsksNothingAndSaysSo) {
    store("kNetStatus", "NO");
    showHome(false);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/GetSkuList") == 1; }));
    EXPECT_EQ(backend->apiCount("MobileBusi/recommendList"), 0);
    EXPECT_EQ(emptyRowText(), "很抱歉，当前没有Tavik~");

    // A pull-down says the network is down and closes at once.
    home->mainTableView()->refreshHeader()->beginRefreshing();
    EXPECT_FALSE(home->mainTableView()->refreshHeader()->isRefreshing());
    EXPECT_TRUE(ui::toasts().contains("网络连接已断开"));
    // The failed pull-down does not ask for banners again.
    EXPECT_EQ(backend->apiCount("Frame/getBanner"), 1);
}

// A pull-down reloads tasks, categories and banners, and the answer to an earlier pull-down that
// arrives after a newer one is dropped.
TEST_F(HomeViewControllerTest, PullDownReloadsAllThreeAndDropsTheAnswerItSuperseded) {
    showHome();
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/GetSkuList") == 1; }));
    const int cities = backend->apiCount("Frame/GetCityOrder");
    // The first pull-down's answer comes late; a second pull-down overtakes it.
    Response late = Response::envelope("0", "", recommendedTasks(5, "旧"));
    // The first pull-down's answer waits 400 ms, long enough for the second request to overtake
    // it.
    late.delayMs = 400;
    backend->reply("MobileBusi/recommendList", late);
    RefreshHeader* header = home->mainTableView()->refreshHeader();
    header->beginRefreshing();
    EXPECT_TRUE(header->isRefreshing());
    // The second task request is the first pull-down's; the first came when the screen appeared.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileBusi/recommendList") == 2; }));
    // Ending and starting again sends a newer request while the late one is still in flight.
    header->endRefreshing();
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", recommendedTasks(2, "新"));
    header->beginRefreshing();
    ASSERT_TRUE(ui::waitUntil([&] { return !header->isRefreshing(); }));
    // The newer answer is shown once the second pull-down ends.
    EXPECT_EQ(shownTaskNames(), (QStringList{"新0", "新1"}));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/GetSkuList") == 3; }));
    EXPECT_EQ(backend->apiCount("Frame/getBanner"), 3);
    // The late answer has arrived once nothing is in flight.
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    // Running events after all requests finish gives the late answer its chance to be applied.
    ui::processEvents();
    EXPECT_EQ(shownTaskNames(), (QStringList{"新0", "新1"}));
    // Neither pull-down asks again for the city order or the unread count.
    EXPECT_EQ(backend->apiCount("Frame/GetCityOrder"), cities);
    EXPECT_EQ(backend->apiCount("News/number"), 1);
}

// Banner items fill four slots by ImageIndex 1 to 4, and a numeric text such as "4" counts;
// indexes 0 and 5 and the non-object entry are dropped, leaving slots 1 and 3 empty.
TEST_F(HomeViewControllerTest, BannersFillTheirFourSlotsByIndexAndOpenTheirLinks) {
    const QString base = backend->baseUrl();
    backend->replyEnvelope(
        "Frame/getBanner", "0", "",
        QJsonArray{
            QJsonObject{
                {"ImageIndex", 2}, {"ImageUri", base + "b/2.png"}, {"HttpUri", base + "page2"}},
            QJsonObject{{"ImageIndex", "4"}, {"ImageUri", base + "b/4.png"}},
            QJsonObject{{"ImageIndex", 5}, {"ImageUri", base + "b/5.png"}},
            QJsonObject{{"ImageIndex", 0}, {"ImageUri", base + "b/0.png"}}, 7});
    showHome();
    ASSERT_TRUE(ui::waitUntil([&] { return home->bannerView()->imageArray()[1] != ""; }));
    EXPECT_EQ(home->bannerView()->imageArray(),
              (QStringList{"", base + "b/2.png", "", base + "b/4.png"}));
    // The empty first slot holds an empty string, not null.
    EXPECT_EQ(home->bannerImgArray()[0], QJsonValue(""));
    EXPECT_EQ(home->bannerView()->timer()->interval(), 3000);

    // Picture 1 has no item: the carousel logs the tap and nothing opens.
    home->bannerView()->imgViewClick();
    EXPECT_EQ(top(), home);
    // The event label counts slots from 1, so the first slot logs "banner1".
    EXPECT_EQ(AnalyticsKit::events().last().label, "banner1");
    // One automatic step moves to the second slot, the one filled by ImageIndex 2.
    home->bannerView()->autoScroll();
    ASSERT_EQ(home->bannerView()->currentIndex(), 1);
    ui::tap(home->bannerView()->centerImageView());
    auto* page = qobject_cast<URLViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->targetURL(), QUrl(base + "page2"));
    // The pushed page hides the bottom bar while the home screen itself does not.
    EXPECT_TRUE(navigation->hidesBottomBarForTop());
    EXPECT_FALSE(home->hidesBottomBarWhenPushed());
    navigation->popViewController(false);

    // A later answer keeps the slots it does not name; bad answers change nothing.
    const QPointer<JobCycleView> before = home->bannerView();
    backend->replyEnvelope("Frame/getBanner", "0", "",
                           QJsonArray{QJsonObject{{"ImageIndex", 1}, {"ImageUri", QJsonValue()}}});
    home->requestBanner();
    // An answer that names only slot 1 with no image replaces the carousel but keeps the earlier
    // images.
    ASSERT_TRUE(ui::waitUntil([&] { return before.isNull(); }));
    EXPECT_EQ(home->bannerView()->imageArray(),
              (QStringList{"", base + "b/2.png", "", base + "b/4.png"}));
    // For answers that are not arrays, the test waits for the request to finish and then checks
    // that the same carousel is still in place.
    for (const QJsonValue& obj : {QJsonValue(QJsonObject{}), QJsonValue("x"), QJsonValue()}) {
        const QPointer<JobCycleView> kept = home->bannerView();
        backend->replyEnvelope("Frame/getBanner", "0", "", obj);
        const int sent = backend->apiCount("Frame/getBanner");
        home->requestBanner();
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/getBanner") > sent; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        EXPECT_EQ(home->bannerView(), kept.data());
    }
}

TEST_F(HomeViewControllerTest, RoleGateDecidesWhatATapOpens) {
    showHome();
    ASSERT_TRUE(ui::waitUntil([&] { return home->skuArray().size() == 8; }));

    // An employer sees the notice, whatever was tapped.
    store("type", "compA");
    // For an employer both the message tap and the row tap log an event and show the notice with
    // its OK button; nothing is pushed.
    ui::tap(ui::findByName<QPushButton>(home->view(), "messageTapArea"));
    tapRow(1);
    EXPECT_EQ(top(), home);
    EXPECT_EQ(countEvents("click_otherMsg"), 2);
    EXPECT_FALSE(ui::findAllByText(window, "好的").isEmpty());

    // A worker opens the message list at once; it logs the click twice.
    store("type", "master");
    AnalyticsKit::resetForTesting();
    // For a worker the message list opens at once; two events are logged for the one click.
    home->messageBtnClick();
    EXPECT_NE(qobject_cast<MessageListViewController*>(top()), nullptr);
    EXPECT_EQ(countEvents("click_otherMsg"), 2);
    navigation->popViewController(false);

    // Without a role the check runs first; the tapped task opens after it with its copy.
    store("type", "NO");
    // With no saved role, tapping a task first asks the back end for the role; the answer here is
    // the worker role.
    backend->replyEnvelope("User/checkIdentity", "0", "", QJsonObject{{"type", "master"}});
    tapRow(2);
    ASSERT_TRUE(ui::waitUntil([&] { return top() != home; }));
    auto* detail = qobject_cast<OrderDetailViewController*>(top());
    ASSERT_NE(detail, nullptr);
    // The role check sends the user id as a number.
    EXPECT_EQ(backend->lastApiBody("User/checkIdentity"), (QJsonObject{{"userID", 42}}));
    EXPECT_EQ(detail->orderModel()->pname, "任务2");
    // The opened detail carries the tapped row's copy, with its open count of 12 as text.
    EXPECT_EQ(detail->orderModel()->count, "12");
    EXPECT_EQ(detail->orderModel()->orderType, 0);
    navigation->popViewController(false);

    // A team creator's tap on a category opens its list with its id and name.
    store("type", "compB");
    AnalyticsKit::resetForTesting();
    CollectionView* grid = home->skuView()->jobCollectionView();
    // The sixth item of the grid is category id 15.
    ui::tap(grid->cellForItemAtIndexPath(IndexPath{0, 5}));
    auto* list = qobject_cast<CategpriesViewController*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->sku(), "15");
    EXPECT_EQ(list->skuName(), "分类5");
    // The tap logs the message event before the category event.
    ASSERT_EQ(AnalyticsKit::events().size(), 2);
    EXPECT_EQ(AnalyticsKit::events()[0].name, "click_otherMsg");
    EXPECT_EQ(AnalyticsKit::events()[1].name, "click_sku");
    EXPECT_EQ(AnalyticsKit::events()[1].label, "分类5");
    navigation->popViewController(false);

    // A role still missing after the check brings the role choice.
    store("type", "NO");
    // A role still missing after the check shows the role choice alert instead of opening
    // anything.
    backend->replyEnvelope("User/checkIdentity", "0", "", QJsonObject{{"type", "no"}});
    home->messageBtnClick();
    ASSERT_TRUE(ui::waitUntil([&] { return home->idAlert() != nullptr; }));
    EXPECT_EQ(top(), home);
}

// A row tapped before a slow role check is looked up again in the list as it stands when the check
// answers.
TEST_F(HomeViewControllerTest, ATaskRowIsCheckedAgainstTheListReloadedDuringTheRoleCheck) {
    showHome();
    store("type", "");
    Response slow = Response::envelope("0", "", QJsonObject{{"type", "master"}});
    // The check answers after 300 ms, so the one-task reload lands first.
    slow.delayMs = 300;
    backend->reply("User/checkIdentity", slow);
    tapRow(2);
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", recommendedTasks(1));
    home->requestVantiroOrder();
    ASSERT_TRUE(ui::waitUntil([&] { return home->orderArray().size() == 1; }));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/checkIdentity") == 1; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::processEvents();
    // Row 2 no longer exists in the one-task list, so nothing opens.
    EXPECT_EQ(top(), home);

    // The empty row opens nothing.
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", QJsonArray{});
    home->requestVantiroOrder();
    ASSERT_TRUE(ui::waitUntil([&] { return home->orderArray().isEmpty(); }));
    store("type", "master");
    // With an empty list the only row is the empty row, and tapping it opens nothing.
    tapRow(0);
    EXPECT_EQ(top(), home);
}

// A task that comes without some of its numbers opens with them as texts that match no code:
// neither sold out nor outside the promotion range, so it may be grabbed.
TEST_F(HomeViewControllerTest, ATaskWithoutSomeNumbersOpensGrabbableAndInsideItsRange) {
    QJsonObject partial = task("缺数任务");
    // Open count, inside and limit are removed, and the total is set to null.
    for (const char* key : {"count", "inside", "limit"}) partial.remove(key);
    partial["totlecount"] = QJsonValue::Null;
    // Without a grid any place counts as inside, unless the task is outside the range.
    partial["havegrid"] = 0;
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", QJsonArray{partial});
    showHome();
    tapRow(0);
    auto* detail = qobject_cast<OrderDetailViewController*>(top());
    ASSERT_NE(detail, nullptr);
    // Missing numbers reach the detail as the text "(null)", which matches no code the detail
    // checks.
    EXPECT_EQ(detail->orderModel()->count, "(null)");
    EXPECT_EQ(detail->orderModel()->inside, "(null)");
    EXPECT_EQ(detail->orderModel()->totlecount, "(null)");
    EXPECT_EQ(detail->orderModel()->pid, "7");
    // The grab button exists and is enabled, since "(null)" does not mean sold out.
    ASSERT_NE(detail->grabBtn(), nullptr);
    EXPECT_TRUE(detail->grabBtn()->isEnabled());
    auto* badge = ui::findByName<QLabel>(detail->headerView(), "rangeBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), "在推广范围内");
    ui::tap(detail->grabBtn());
    // Tapping grab shows a view with the grab text, so the tap was accepted.
    EXPECT_FALSE(ui::findAllByText(window, "我要抢单").isEmpty());
}

TEST_F(HomeViewControllerTest, UnreadCountTitleAndPopUpFollowTheirNotifications) {
    showHome();
    // The unread count from the first answer appears as a badge on the message button.
    ASSERT_TRUE(
        ui::waitUntil([&] { return buttonSuperscript::superscript(home->messageButton()); }));
    EXPECT_EQ(buttonSuperscript::superscript(home->messageButton())->text(), "3");
    // The notification's payload can be a text; a zero payload hides the badge or removes it.
    NotificationCenter::defaultCenter().post("MessageUnreadState", QString("7"));
    EXPECT_EQ(buttonSuperscript::superscript(home->messageButton())->text(), "7");
    NotificationCenter::defaultCenter().post("MessageUnreadState", 0);
    QLabel* badge = buttonSuperscript::superscript(home->messageButton());
    EXPECT_TRUE(!badge || badge->isHidden());

    HomeTitleView* title = home->titleView();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->title(), "东长安街");
    // The title is centred across the 375-point screen within half a point.
    EXPECT_NEAR(title->x() + title->width() / 2.0, 375 / 2.0, 0.5);
    // The title sits 14 above 42, at y 28.
    EXPECT_EQ(title->y(), 42 - 14);
    EXPECT_FALSE(home->popView()->isVisible());
    // Tapping the title toggles the address pop-up, which shows the full saved address.
    ui::tap(title);
    EXPECT_TRUE(home->popView()->isVisible());
    EXPECT_EQ(home->popView()->address(), "北京市东城区东长安街1号");
    ui::tap(title);
    EXPECT_FALSE(home->popView()->isVisible());

    store("ShortAddress", "");
    store("Address", "上海市浦东新区");
    // A location notification rereads both saved addresses; with an empty short address the title
    // becomes empty and is 60 + 41 wide.
    NotificationCenter::defaultCenter().post("LocationResult");
    EXPECT_EQ(title->title(), "");
    EXPECT_EQ(title->width(), 60 + 41);
    EXPECT_EQ(home->popView()->address(), "上海市浦东新区");
}

// Scrolling down fades the custom bar in; pulling down fades the title, message button and bar
// out.
TEST_F(HomeViewControllerTest, ScrollingFadesTheBarInAndPullingFadesTheTitleOut) {
    showHome();
    TableView* table = home->mainTableView();
    ui::tap(home->titleView());
    // An offset of 146 - 64 = 82 shows the bar fully and hides the title's background and the
    // pop-up.
    table->setContentOffset(QPointF(0, 146 - 64));
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(home->customNavBar()), 1.0);
    EXPECT_DOUBLE_EQ(home->titleView()->backgroundAlpha(), 0.0);
    EXPECT_FALSE(home->popView()->isVisible());
    // At half that offset, 41, the bar is half shown.
    table->setContentOffset(QPointF(0, (146 - 64) / 2.0));
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(home->customNavBar()), 0.5);
    EXPECT_DOUBLE_EQ(home->titleView()->backgroundAlpha(), 0.25);
    // Pulling down by the refresh header's height makes the title, the message button and the bar
    // fully transparent.
    table->setContentOffset(QPointF(0, -RefreshHeader::kHeight));
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(home->titleView()), 0.0);
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(home->messageButton()), 0.0);
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(home->customNavBar()), 0.0);
}

TEST_F(HomeViewControllerTest, RowsScrolledIntoViewShowTheirTeamsWithoutTouchingTheHomeFolders) {
    // Every picture request answers with a blue PNG, so a shown team icon reads blue.
    backend->route("/images/*", [](const Request&) { return png(Qt::blue); });
    QJsonArray list;
    for (int i = 0; i < 20; ++i) {
        QJsonObject row = task(QString("任务%1").arg(i));
        row["headportrait"] = backend->baseUrl() + QString("images/team%1.png").arg(i);
        list.append(row);
    }
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", list);
    showHome();
    TableView* table = home->mainTableView();
    // True once every visible task row shows its blue team picture; rows of other kinds are
    // skipped.
    const auto teamsShown = [table] {
        const QList<TableCell*> cells = table->visibleCells();
        return !cells.isEmpty() && std::all_of(cells.begin(), cells.end(), [](TableCell* cell) {
            auto* row = qobject_cast<HomeOrderCell*>(cell);
            return !row || shownColour(row->teamIcon()) == QColor(Qt::blue);
        });
    };
    ASSERT_TRUE(ui::waitUntil(teamsShown));

    // Folders of the home that something else has opened up stay as they are while the
    // list shows pictures: a row coming into view reads the image cache and nothing more.
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup;
    const QStringList folders{Home::path(), Home::caches()};
    for (const QString& folder : folders) ASSERT_TRUE(QFile::setPermissions(folder, open));
    const QStringList before = shownTaskNames();
    const QPoint middle = table->viewport()->rect().center();
    // Three drags of 400 points upward bring new rows into view.
    for (int i = 0; i < 3; ++i)
        ui::drag(table->viewport(), middle + QPoint(0, 200), middle - QPoint(0, 200));
    // Waits for new rows whose pictures are shown, then checks that both folders still grant group
    // read.
    ASSERT_TRUE(ui::waitUntil([&] { return shownTaskNames() != before && teamsShown(); }));
    for (const QString& folder : folders)
        EXPECT_TRUE(QFile::permissions(folder).testFlag(QFileDevice::ReadGroup))
            << qPrintable(folder);
}

// A task row's texts sit inside the scrolling list; each is drawn in the colour it is given (the
// darkest ink of its glyphs), never in the palette's plain black.
TEST_F(HomeViewControllerTest, TaskRowsDrawTheirTextsInTheirOwnColours) {
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", QJsonArray{task("门店海报")});
    showHome();
    HomeOrderCell* row = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        for (TableCell* cell : home->mainTableView()->visibleCells())
            if ((row = qobject_cast<HomeOrderCell*>(cell))) return true;
        return false;
    }));
    // The whole window is grabbed once, and each label's pixels are read from that shot.
    const QImage shot = window->grab().toImage();
    const struct {
        QLabel* label;
        const char* colour;
    } cases[] = {{row->pnameLabel(), "#323232"}, {row->findChild<QLabel*>("dateLabel"), "#545454"}};
    for (const auto& c : cases) {
        ASSERT_NE(c.label, nullptr);
        SCOPED_TRACE(c.label->objectName().toStdString());
        ASSERT_FALSE(c.label->text().isEmpty());
        QColor ink = Qt::white;
        // The label's frame is cut to the shot, so pixels outside the window are not read.
        const QRect frame = ui::frameInWindow(c.label) & shot.rect();
        // Starting from white, the scan keeps the darkest pixel, which for a drawn text is its ink
        // colour.
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x)
                if (shot.pixelColor(x, y).lightness() < ink.lightness())
                    ink = shot.pixelColor(x, y);
        EXPECT_EQ(ink.name().toStdString(), QColor(c.colour).name().toStdString());
    }
}

TEST_F(HomeViewControllerTest,
       CategoriesComeFromTheArchiveUntilTheAnswerAndACorruptArchiveCountsAsMissing) {
    QDir().mkpath(Home::caches());
    // Not JSON, an object, an array with a number, an item with a name of the wrong type, and an
    // empty file all read back as no archive.
    const QByteArray bad[] = {"not json", "{}", "[1]", "[{\"name\": 5}]", ""};
    for (const QByteArray& bytes : bad) {
        QFile file(HomeViewController::skuFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(HomeViewController::getLocalSkuArray()) << bytes.constData();
    }
    // The category's logo is kept in remark, and its id is stored as text.
    HomePageModel kept = HomePageModel::homePageModelWithDictionary(
        {{"Id", 12}, {"Name", "地推"}, {"Logo", "http://x/l.png"}});
    HomeViewController::archiverSkuArray({kept});
    const auto back = HomeViewController::getLocalSkuArray();
    ASSERT_TRUE(back && back->size() == 1);
    EXPECT_EQ(back->at(0).pageID, "12");
    EXPECT_EQ(back->at(0).name, "地推");
    EXPECT_EQ(back->at(0).remark, "http://x/l.png");
    // A member the dictionary does not name reads back as null.
    EXPECT_TRUE(back->at(0).value.isNull());

    // The grid shows the archive at once; an answer with a bad code keeps it and tells why.
    backend->replyEnvelope("Frame/GetSkuList", "5", "分类维护中");
    // No wait for tasks, so the grid is read before the category answer arrives.
    showHome(false);
    // The archived category shows at once, before the back end answers.
    EXPECT_EQ(home->skuArray().size(), 1);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("分类维护中"); }));
    EXPECT_EQ(home->skuArray().size(), 1);
    // The failing answer leaves both the grid and the archive with the one archived category, and
    // its message is shown as a toast.
    EXPECT_EQ(HomeViewController::getLocalSkuArray()->size(), 1);
}
