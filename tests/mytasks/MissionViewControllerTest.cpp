/*
 * Drives the mission list tab inside a VTTabbarController against a fake backend. The
 * Case/getMyCase handler serves the list kept in `lists` for the requested type, twenty cases per
 * page index, after the delay kept in `delays`. Tests open the tab through the tab bar, then move
 * the list with notifications, tab taps, pull-down and pull-up, and read rows, footer state, page
 * counts and request bodies. Other tests open rows into the two detail screens and cover draft
 * marks, the role gate, the message button and answers that fail.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "app/ScreenRegistry.h"
#include "cases/FormDataManager.h"
#include "kits/AnalyticsKit.h"
#include "messages/MessageListViewController.h"
#include "mytasks/FormFixtures.h"
#include "mytasks/MissionCell.h"
#include "mytasks/MissionDetailViewController.h"
#include "mytasks/MissionViewController.h"
#include "mytasks/ViewStyle.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/ButtonSuperscript.h"
#include "services/ColorHex.h"
#include "services/VTNetworkingTool.h"
#include "shell/RootViewController.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/Toasts.h"
#include "taskdetail/OrderDetailViewController.h"

using backend::Request;
using backend::Response;
using formFixtures::store;

namespace {
// A case of list `type`, the i-th of its list.
QJsonObject caseEntry(int type, int i) {
    // Indexed by type-1: list 1 holds node "2", list 2 "3", list 3 "0" and list 4 "-3", the
    // in-progress, in-review, done and failed codes that MissionOrderTest shows.
    const char* nodes[] = {"2", "3", "0", "-3"};
    // The type followed by i padded to three digits: type 1, i 1 gives "1001" and type 3, i 0
    // gives "3000". The detail tests find cases by these ids.
    return {{"instanceId", QStringLiteral("%1%2").arg(type).arg(i, 3, 10, QChar('0'))},
            {"NId", nodes[type - 1]},
            {"busiName", QStringLiteral("任务%1-%2").arg(type).arg(i)},
            {"comm", 1250},
            {"commDes", "每单12.5元"},
            {"compName", "星火团队"},
            {"compLogo", "logo/1.png"},
            {"pid", 31},
            {"cpId", 41},
            {"compID", 51},
            {"inside", 1},
            {"isStop", 0},
            {"HaveGrid", 1},
            {"deadLine", "2030/01/01 00:00:00"},
            {"subTime", "2026/12/01 10:00:00"},
            {"completeTime", "2026/12/05 10:00:00"}};
}

// Cases 0 to count-1 of one type, in order.
QJsonArray list(int type, int count) {
    QJsonArray cases;
    for (int i = 0; i < count; ++i) cases.append(caseEntry(type, i));
    return cases;
}
}  // namespace

// The "我的任务" tab inside the main tab bar of a signed-in worker; the market tab is a
// plain screen here.
class MissionViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The previous factory for "HomeViewController" is kept and RootViewController is
        // registered in its place; TearDown puts the kept one back so later tests see the registry
        // unchanged.
        ScreenRegistry::registerScreens();
        savedHome_ = ClassRegistry::factory("HomeViewController");
        ClassRegistry::registerClass<RootViewController>("HomeViewController");
        // Signed-in user 7 with role "master" in city 440300; userID and CityID come back as the
        // numbers userId and cityCode in each list request.
        store("userID", "7");
        store("type", "master");
        store("CityID", "440300");
        Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
        // Serves entries index*20 up to (index+1)*20 of the stored list: with 27 cases index 1
        // gives entries 20 to 26, and with 20 cases it gives an empty page.
        backend->onApi("Case/getMyCase", [this](const Request& request) {
            const int type = int(request.json.value("type").toInteger());
            const int index = int(request.json.value("index").toInteger());
            const QJsonArray all = lists.value(type);
            QJsonArray page;
            for (int i = index * 20; i < all.size() && i < (index + 1) * 20; ++i)
                page.append(all.at(i));
            Response r = Response::envelope(
                0, "", QJsonObject{{"caseList", page}, {"ossBaseUrl", "http://img.example/"}});
            // QHash::value gives 0 for a type with no delay set, so answers come at once by
            // default.
            r.delayMs = delays.value(type);
            return r;
        });
        // An unread count of 0 leaves the message badge empty until a test posts a count.
        backend->replyEnvelope("News/number", 0, "", QJsonObject{{"unreadNum", 0}});
        window = makeWindow();
        tabs = new VTTabbarController();
        window->setRootViewController(tabs);
        // Lets the tab controller build its views before any test taps.
        ui::processEvents();
    }
    void TearDown() override {
        ClassRegistry::registerClass("HomeViewController", savedHome_);
        AppTest::TearDown();
    }

    // Taps "我的任务" in the tab bar and waits for the first list.
    void openTab() {
        // Counted before the tap, so settled waits for the request this tap sends and not one sent
        // earlier.
        const int before = backend->apiCount("Case/getMyCase");
        // Button 1 of the tab bar is the missions tab; its navigation controller is view
        // controller 1, with the list screen at its root.
        ui::tap(tabs->myView()->buttons().value(1));
        auto* navigation = qobject_cast<NavigationController*>(tabs->viewControllers().value(1));
        mission = qobject_cast<MissionViewController*>(navigation->viewControllers().value(0));
        ASSERT_TRUE(mission);
        ASSERT_TRUE(settled(before + 1));
    }
    // The requests have been answered and the overlay is gone.
    bool settled(int requests) {
        // The count alone is not enough: the answer must also be handled and its overlay gone.
        return ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") >= requests; }) &&
               ui::waitForRequestsToFinish();
    }
    QJsonObject lastBody() { return backend->lastApiBody("Case/getMyCase"); }
    // Counts rows of section 0, which holds the one placeholder row when the list is empty.
    int rows() { return mission->tableView()->numberOfRowsInSection(0); }
    QStringList shownTitles() {
        QStringList titles;
        for (TableCell* cell : mission->tableView()->visibleCells())
            if (auto* row = qobject_cast<MissionCell*>(cell))
                titles.append(row->orderView()->titleLabel()->text());
        return titles;
    }
    // Gives nullptr when the row has no cell, e.g. when it is scrolled out of sight.
    MissionOrder* rowAt(int row) {
        auto* cell =
            qobject_cast<MissionCell*>(mission->tableView()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->orderView() : nullptr;
    }
    QPushButton* tab(const QString& title) {
        for (QPushButton* button : mission->tabButtons())
            if (button->text() == title) return button;
        return nullptr;
    }
    // The list pulled down from its top.
    void pullDown() { mission->tableView()->refreshHeader()->beginRefreshing(); }
    // A finger pulls the end of the list up past its last row.
    void pullUp() {
        // Scrolls to the end first, so the drag from y 400 to y 150 in 12 steps goes past the last
        // row and starts the footer.
        TableView* table = mission->tableView();
        table->setContentOffset(QPointF(
            0, std::max<qreal>(0, table->contentSize().height() - table->viewport()->height())));
        ui::processEvents();
        ui::drag(table->viewport(), QPoint(180, 400), QPoint(180, 150), 12);
    }
    NavigationController* stack() {
        return qobject_cast<NavigationController*>(tabs->viewControllers().value(1));
    }

    // Case lists by type, read by the handler on each request, so a test can change them between
    // loads.
    QHash<int, QJsonArray> lists;
    // Answer delay in milliseconds by type.
    QHash<int, int> delays;
    Window* window = nullptr;
    VTTabbarController* tabs = nullptr;
    MissionViewController* mission = nullptr;

private:
    // Restored in TearDown.
    ClassRegistry::Factory savedHome_;
};

// Three server sizes run in turn on one open tab. 27 cases: a full first page leaves the footer
// idle, and the pull-up brings 7 more, ends the list and makes two pages. 20 cases: a full page,
// then an empty one ends the list with the page count still 1. 7 cases: the short first page ends
// the list at once, and the pull-up sends nothing.
TEST_F(MissionViewControllerTest, ListsPageByTwentyWithTheFooterTellingWhetherMoreCome) {
    struct Case {
        int first;         // cases on the server
        int later;         // cases added before the pull-up
        QList<int> shown;  // rows after the first page and after the pull-up
        RefreshControl::State footerAfterFirst;
        RefreshControl::State footerAfterPull;
        qint64 pagesAfterPull;
    } cases[] = {
        {27, 0, {20, 27}, RefreshControl::Idle, RefreshControl::NoMoreData, 2},
        {20, 0, {20, 20}, RefreshControl::Idle, RefreshControl::NoMoreData, 1},
        {7, 0, {7, 7}, RefreshControl::NoMoreData, RefreshControl::NoMoreData, 1},
    };
    openTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        lists[1] = list(1, c.first);
        // Posting true reloads the first page; the next line waits for its overlay to go.
        NotificationCenter::defaultCenter().post("MissionRefreshNoti", true);
        ASSERT_TRUE(ui::waitUntil([&] { return rows() == c.shown[0]; }));
        ASSERT_TRUE(
            ui::waitUntil([&] { return VTNetworkingTool::sharedInstance()->showHudCount() == 0; }));
        // The body is built from the stored user and city with the current type, page index 0 and
        // a page size of 20.
        EXPECT_EQ(
            lastBody(),
            (QJsonObject{
                {"userId", 7}, {"type", 1}, {"index", 0}, {"count", 20}, {"cityCode", 440300}}));
        EXPECT_EQ(mission->footer()->state(), c.footerAfterFirst);
        // pageArray()[0] is the number of pages loaded for the current list.
        EXPECT_EQ(mission->pageArray()[0], 1);

        const int sent = backend->apiCount("Case/getMyCase");
        pullUp();
        if (c.footerAfterFirst == RefreshControl::NoMoreData) {
            // The end of the list asks for nothing more.
            ui::processEvents();
            EXPECT_EQ(backend->apiCount("Case/getMyCase"), sent);
        } else {
            ASSERT_TRUE(
                ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == sent + 1; }));
            EXPECT_EQ(lastBody().value("index").toInteger(), 1);
            ASSERT_TRUE(
                ui::waitUntil([&] { return mission->footer()->state() == c.footerAfterPull; }));
        }
        EXPECT_EQ(rows(), c.shown[1]);
        // An empty next page keeps the page count, so the next load asks for it again.
        EXPECT_EQ(mission->pageArray()[0], c.pagesAfterPull);
    }
}

// The pull-down replaces all 20 rows with the 3 now on the server, asks for index 0 again, shows
// no overlay and ends the header's refresh.
TEST_F(MissionViewControllerTest, PullDownReloadsTheFirstPageWithoutTheOverlay) {
    lists[1] = list(1, 20);
    openTab();
    pullUp();
    ASSERT_TRUE(
        ui::waitUntil([&] { return mission->footer()->state() == RefreshControl::NoMoreData; }));
    lists[1] = list(1, 3);
    const int sent = backend->apiCount("Case/getMyCase");
    pullDown();
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == sent + 1; }));
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    EXPECT_EQ(lastBody().value("index").toInteger(), 0);
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 3; }));
    EXPECT_FALSE(mission->tableView()->refreshHeader()->isRefreshing());
}

// The placeholder row fills the 667-high window below 64, 40 and 49, so it is 514 high; its
// 90-wide image is centred at 375/2-45 = 142.
TEST_F(MissionViewControllerTest, AnEmptyListShowsOneEmptyRow) {
    openTab();
    EXPECT_EQ(rows(), 1);
    QWidget* label = ui::findByText(mission->tableView(), "您暂时还没有相关任务~");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->geometry(), QRect(0, 216, 375, 18));
    auto* image = mission->tableView()->findChild<QLabel*>("emptyImage");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->geometry(), QRect(375 / 2 - 45, 106, 90, 90));
    EXPECT_EQ(mission->tableView()->rectForRowAtIndexPath({0, 0}).height(), 667 - 64 - 40 - 49);
    // Tapping the empty row opens nothing.
    ui::tap(label);
    EXPECT_EQ(stack()->viewControllers().size(), 1);
}

// The list runs from the tab row's selection bar down to the tab bar's top edge, and its last
// row shows whole above the bar.
TEST_F(MissionViewControllerTest, TheListRunsDownToTheTabBar) {
    lists[1] = list(1, 8);
    openTab();
    const QRect table = ui::frameInWindow(mission->tableView());
    const QRect bar = ui::frameInWindow(tabs->tabBar());
    // 64+40+2 = 106: the table starts right under the tab row and its 2-high selection bar.
    EXPECT_EQ(table.top(), 64 + 40 + 2);
    EXPECT_EQ(table.bottom() + 1, bar.top());
    EXPECT_EQ(bar.bottom() + 1, window->height());
    TableView* listView = mission->tableView();
    // Scrolls to the end so the cell of the eighth row exists.
    listView->setContentOffset(QPointF(
        0, std::max<qreal>(0, listView->contentSize().height() - listView->viewport()->height())));
    ui::processEvents();
    MissionOrder* last = rowAt(7);
    ASSERT_NE(last, nullptr);
    EXPECT_LE(ui::frameInWindow(last).bottom() + 1, bar.top());
    EXPECT_TRUE(ui::isShown(last));
}

// Rows are white cards with the page's grey between them, as drawn in the window.
TEST_F(MissionViewControllerTest, RowsShowTheGreyGapBetweenThem) {
    lists[1] = list(1, 3);
    openTab();
    MissionOrder* second = rowAt(1);
    ASSERT_NE(second, nullptr);
    const QRect row = ui::frameInWindow(second);
    const QImage shot = window->grab().toImage();
    // The row's top 8 pixels are its grey gap view, so y+4 falls in the gap and y+12 on the white
    // card.
    EXPECT_EQ(shot.pixelColor(row.center().x(), row.top() + 4), QColor("#F0F0F0"));
    EXPECT_EQ(shot.pixelColor(row.center().x(), row.top() + 12), QColor(Qt::white));
}

TEST_F(MissionViewControllerTest, SwitchingTabsEmptiesTheListAndDropsTheAnswersOfTheOneLeft) {
    lists[1] = list(1, 5);
    lists[2] = list(2, 4);
    openTab();
    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(viewStyle::textColor(tab("待处理")), colorHex::colorWithHexString("#ff6801"));

    // A late answer of the first list arrives after the switch and is not shown.
    delays[1] = 600;
    // The type-2 answer comes after 300 ms, before the 600 ms answer of the type-1 load, so the
    // stale answer lands last and must be ignored.
    delays[2] = 300;
    // +1 for the reload sent by the notification posted next.
    const int sent = backend->apiCount("Case/getMyCase") + 1;
    // Posting false reloads the current list, here type 1 with its 600 ms delay.
    NotificationCenter::defaultCenter().post("MissionRefreshNoti", false);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == sent; }));
    ui::tap(tab("审核中"));
    // One row is the placeholder of the emptied list.
    EXPECT_EQ(rows(), 1) << "the list empties at once";
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == sent + 1; }));
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 1) << "with the busy overlay";
    EXPECT_EQ(lastBody().value("type").toInteger(), 2);
    ASSERT_TRUE(
        ui::waitUntil([&] { return VTNetworkingTool::sharedInstance()->showHudCount() == 0; }));
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 4; }));
    // Waits for every request, the late type-1 answer included, then checks that the four type-2
    // rows still stand.
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::processEvents();
    EXPECT_EQ(rows(), 4);
    EXPECT_TRUE(shownTitles().first().startsWith("任务2-"));

    EXPECT_EQ(viewStyle::textColor(tab("审核中")), colorHex::colorWithHexString("#ff6801"));
    EXPECT_EQ(viewStyle::textColor(tab("待处理")), colorHex::colorWithHexString("#404040"));
    const QRect button = ui::frameInWindow(tab("审核中"));
    const QRect bar = ui::frameInWindow(mission->selectView());
    EXPECT_EQ(bar.top(), button.bottom() + 1);
    EXPECT_EQ(bar.height(), 2);
    // The selection bar is 80% as wide as the selected button, centred under it.
    EXPECT_EQ(bar.width(), int(button.width() * 0.8));
    EXPECT_NEAR(bar.center().x(), button.center().x(), 1);

    // Tapping the selected tab does nothing.
    const int now = backend->apiCount("Case/getMyCase");
    ui::tap(tab("审核中"));
    ui::processEvents();
    EXPECT_EQ(backend->apiCount("Case/getMyCase"), now);
    EXPECT_EQ(rows(), 4);
}

// The four tabs share the whole width of the screen: a tap at either edge of the row selects
// the tab there, and the selection bar lies under the tab tapped.
TEST_F(MissionViewControllerTest, TheTabRowSpansTheWholeWidth) {
    openTab();
    const struct {
        int x;
        const char* tab;
    } taps[] = {{374, "已失败"}, {0, "待处理"}, {187, "已完成"}, {100, "审核中"}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.tab);
        // 64+20 is the middle of the 40-high tab row that starts under the 64-high top bar.
        ui::tapInWindow(window, QPoint(t.x, 64 + 20));
        ASSERT_TRUE(ui::waitUntil([&] { return mission->selectButton() == tab(t.tab); }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        const QRect button = ui::frameInWindow(tab(t.tab));
        const QRect bar = ui::frameInWindow(mission->selectView());
        EXPECT_EQ(bar.top(), button.bottom() + 1);
        EXPECT_NEAR(bar.center().x(), button.center().x(), 1);
    }
    // Walks the buttons in order: each must start where the one before ended, and the last must
    // end at 375.
    int right = 0;
    for (QPushButton* button : mission->tabButtons()) {
        const QRect frame = ui::frameInWindow(button);
        EXPECT_EQ(frame.left(), right) << "no gap between neighbours";
        EXPECT_NEAR(frame.width(), 375 / 4.0, 1);
        right = frame.right() + 1;
    }
    EXPECT_EQ(right, 375);
}

TEST_F(MissionViewControllerTest, DraftMarksFollowTheSignedInUsersDrafts) {
    lists[1] = list(1, 3);
    // Drafts are saved for case 1001 by user 7 and case 1002 by user 8; only user 7 is signed in,
    // so only row 1 (id 1001) shows the mark.
    FormDataModel mine;
    mine.orderID = "1001";
    mine.userID = "7";
    mine.bussinessDataStr = "{}";
    ASSERT_TRUE(FormDataManager::saveFormDataModel(mine));
    FormDataModel theirs = mine;
    theirs.orderID = "1002";
    theirs.userID = "8";
    ASSERT_TRUE(FormDataManager::saveFormDataModel(theirs));
    openTab();
    ASSERT_EQ(rows(), 3);
    EXPECT_FALSE(ui::isShown(rowAt(0)->saveMark()));
    EXPECT_TRUE(ui::isShown(rowAt(1)->saveMark()));
    EXPECT_FALSE(ui::isShown(rowAt(2)->saveMark())) << "another user's draft";
    // The mark follows the title at a distance of 2.
    EXPECT_EQ(rowAt(1)->saveMark()->x(), rowAt(1)->titleLabel()->geometry().right() + 1 + 2);
}

TEST_F(MissionViewControllerTest, EmployersAndUsersWithoutARoleMeetTheGate) {
    lists[1] = list(1, 2);
    lists[2] = list(2, 2);
    openTab();
    // With role "compA" the tab tap, the row tap and the message tap each show one reminder, 3 in
    // all, and none changes the list or opens a screen.
    store("type", "compA");
    ui::tap(tab("审核中"));
    ui::tap(mission->tableView()->cellForRowAtIndexPath({0, 0}));
    ui::tap(mission->view()->findChild<QPushButton*>("messageTapArea"));
    EXPECT_EQ(ui::findAllByText(window, "Tavik提醒").size(), 3);
    EXPECT_EQ(mission->currentType(), 1);
    EXPECT_EQ(stack()->viewControllers().size(), 1);

    for (const QString& role : {QStringLiteral("compB"), QStringLiteral("NO")}) {
        SCOPED_TRACE(role.toStdString());
        // An empty role makes a tab tap ask User/checkIdentity first; the answer fills the stored
        // role, which the next wait checks.
        store("type", "");
        backend->replyEnvelope("User/checkIdentity", 0, "",
                               QJsonObject{{"type", role}, {"compId", 3}});
        const int asked = backend->apiCount("User/checkIdentity");
        const qint64 before = mission->currentType();
        // Taps the tab that is not current, so a tap that goes through shows as a changed type.
        ui::tap(tab(before == 1 ? "审核中" : "待处理"));
        ASSERT_TRUE(
            ui::waitUntil([&] { return backend->apiCount("User/checkIdentity") == asked + 1; }));
        ASSERT_TRUE(ui::waitUntil(
            [&] { return !UserDefaults::standardUserDefaults().stringForKey("type").isEmpty(); }));
        ui::processEvents();
        // A team member's tap goes through; without a role the choice overlay comes instead.
        EXPECT_EQ(mission->currentType() != before, role == "compB");
    }
}

TEST_F(MissionViewControllerTest, ACaseInProgressOpensTheTaskDetailAndItsGiveUpRemovesItsRow) {
    lists[1] = list(1, 3);
    openTab();
    // Row 1 is case 1001, in progress. The header copies its ids, name and type, and joins
    // ossBaseUrl with compLogo into the portrait address.
    ui::tap(mission->tableView()->cellForRowAtIndexPath({0, 1}));
    auto* detail = qobject_cast<OrderDetailViewController*>(stack()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(tabs->isTabBarHidden());
    const std::shared_ptr<OrderHeaderModel> header = detail->orderModel();
    EXPECT_EQ(header->orderID, "1001");
    EXPECT_EQ(header->nid, "2");
    EXPECT_EQ(header->pid, "31");
    EXPECT_EQ(header->cpid, "41");
    EXPECT_EQ(header->pcompid, "51");
    EXPECT_EQ(header->pname, "任务1-1");
    EXPECT_EQ(header->headportrait, "http://img.example/logo/1.png");
    EXPECT_EQ(header->orderType, 1);

    // The list is reloaded while the detail is open; the give-up finds its case by id.
    lists[1] = QJsonArray{caseEntry(1, 1), caseEntry(1, 0), caseEntry(1, 2)};
    NotificationCenter::defaultCenter().post("MissionRefreshNoti", false);
    ASSERT_TRUE(ui::waitUntil([&] {
        return mission->midArray().size() == 3 && mission->midArray().first().instanceId == "1001";
    }));
    ASSERT_TRUE(detail->giveUpCallBack());
    // Calls the give-up callback directly, as the detail does once its give-up succeeds.
    detail->giveUpCallBack()();
    QStringList left;
    for (const OrderModel& order : mission->midArray()) left.append(order.instanceId);
    EXPECT_EQ(left, (QStringList{"1000", "1002"}));
}

// The detail of a case in progress may be closed by the app (the worker cannot reach it under
// the busy overlay) before its give-up is answered: the case still leaves the list.
TEST_F(MissionViewControllerTest, AGiveUpAnsweredAfterItsDetailClosedStillRemovesTheRow) {
    lists[1] = list(1, 3);
    // An empty answer lets the detail's own load finish, so its give-up button can be used.
    backend->replyEnvelope("MobileBusi/getBusiInfo", 0, "", QJsonObject{});
    // The undoCase answer is held back until releaseHeld.
    backend->holdBack("Case/undoCase", Response::envelope(0));
    openTab();
    ui::tapOnWindow(mission->tableView()->cellForRowAtIndexPath({0, 1}));
    const QPointer<OrderDetailViewController> detail(
        qobject_cast<OrderDetailViewController*>(stack()->topViewController()));
    ASSERT_TRUE(detail);
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::tapOnWindow(detail->giveUpBtn());
    QAbstractButton* confirm = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        confirm = ui::findAllByText<QAbstractButton>(window, "确定").value(0);
        return confirm != nullptr;
    }));
    ui::tapOnWindow(confirm);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    // Closes the detail while its request is held; the QPointer turns null once the detail is
    // destroyed.
    stack()->popToRootViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return detail.isNull(); }));
    ASSERT_EQ(mission->midArray().size(), 3);

    // The held answer now arrives with no detail on screen, and the case must still leave the
    // list.
    backend->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([&] { return mission->midArray().size() == 2; }));
    QStringList left;
    for (const OrderModel& order : mission->midArray()) left.append(order.instanceId);
    EXPECT_EQ(left, (QStringList{"1000", "1002"}));
    EXPECT_FALSE(shownTitles().contains("任务1-1"));
}

TEST_F(MissionViewControllerTest, OtherCasesOpenTheirReviewDetail) {
    lists[3] = list(3, 2);
    openTab();
    ui::tap(tab("已完成"));
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 2 && !mission->midArray().isEmpty(); }));
    ui::tap(mission->tableView()->cellForRowAtIndexPath({0, 0}));
    auto* detail = qobject_cast<MissionDetailViewController*>(stack()->topViewController());
    ASSERT_TRUE(detail);
    // The first case of list 3 has id "3000".
    EXPECT_EQ(detail->orderModel().instanceId, "3000");
    EXPECT_TRUE(tabs->isTabBarHidden());
}

TEST_F(MissionViewControllerTest, TheMessageButtonShowsTheUnreadCountAndOpensTheMessages) {
    openTab();
    // Posting 5 sets the message button's badge text.
    NotificationCenter::defaultCenter().post("MessageUnreadState", 5);
    QLabel* badge = buttonSuperscript::superscript(mission->messageButton());
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), "5");
    ui::tap(mission->view()->findChild<QPushButton*>("messageTapArea"));
    EXPECT_TRUE(qobject_cast<MessageListViewController*>(stack()->topViewController()));
    // Opening the messages records the "click_otherMsg" analytics event.
    EXPECT_EQ(AnalyticsKit::events().last().name, "click_otherMsg");
}

TEST_F(MissionViewControllerTest, ComingBackToTheTabReloadsWithoutTheOverlay) {
    lists[1] = list(1, 2);
    openTab();
    // Leaves for tab 0 and changes the server list, so the return must load afresh to show 4 rows.
    ui::tap(tabs->myView()->buttons().value(0));
    lists[1] = list(1, 4);
    const int sent = backend->apiCount("Case/getMyCase");
    ui::tap(tabs->myView()->buttons().value(1));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == sent + 1; }));
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 4; }));
}

// Four answers to a pull-up: a refusal with code 3 that still carries cases, a caseList that is
// not an array, data that is a plain string, and cut-off JSON. Each leaves the 20 rows and a page
// count of 1, and only the refusal shows its message as a toast.
TEST_F(MissionViewControllerTest, RefusedMalformedAndLostAnswersKeepTheList) {
    lists[1] = list(1, 20);
    openTab();
    ASSERT_EQ(rows(), 20);
    struct Case {
        Response answer;
        QString toast;
    } cases[] = {
        {Response::envelope(3, "请稍后再试", QJsonObject{{"caseList", list(1, 2)}}), "请稍后再试"},
        {Response::envelope(0, "", QJsonObject{{"caseList", "x"}}), ""},
        {Response::envelope(0, "", QJsonValue("text")), ""},
        {Response::bytes("{\"retCode\":0,", "application/json"), ""},
    };
    for (const Case& c : cases) {
        ui::forgetToasts();
        // Sets the answer for the next Case/getMyCase request in place of the paging handler.
        backend->reply("Case/getMyCase", c.answer);
        const int sent = backend->apiCount("Case/getMyCase");
        pullUp();
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == sent + 1; }));
        ASSERT_TRUE(ui::waitUntil(
            [&] { return mission->footer()->state() != RefreshControl::Refreshing; }));
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::toasts().contains(c.toast));
        }
        EXPECT_EQ(rows(), 20);
        EXPECT_EQ(mission->pageArray()[0], 1);
    }
}
