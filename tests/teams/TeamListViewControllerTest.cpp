/*
 * Tests the team list screen and its search overlay against a stubbed backend. Each test queues
 * answers for named calls ("Comp/getCompList", "Comp/getCompInfo", "Comp/searchComp",
 * "Comp/exitComp") and pushes a fresh list with openList, which waits until the list request has
 * gone out and been answered. The test then checks rows, pushed pages, toasts and logged events.
 * The search helpers open the overlay from the bar's search button and wait for it to fill the
 * screen before anything is typed. The `list` pointer and the backend's reply table and log are
 * the state shared across these steps.
 */
#include <QLabel>

#include "TeamFixture.h"
#include "kits/AnalyticsKit.h"
#include "platform/TextField.h"
#include "shell/CustomNaviBar.h"
#include "support/HostileTexts.h"
#include "support/Toasts.h"
#include "teams/SearchViewController.h"
#include "teams/TeamListCell.h"
#include "teams/TeamListViewController.h"

using backend::Response;

class TeamListViewControllerTest : public TeamFixture {
protected:
    // Builds one element of a list or search answer, keyed "compId" rather than the "compID" of
    // team(). The id is a QJsonValue so a test can send a number, a string or null. Keys in
    // `extra` replace the defaults: for example {{"userName", ""}} blanks the creator.
    static QJsonObject entry(const QJsonValue& compId, const QString& name,
                             const QString& type = "1", const QJsonObject& extra = {}) {
        QJsonObject e{{"compId", compId},   {"compName", name},           {"headPortrait", ""},
                      {"userName", "李明"}, {"userPhone", "13912345678"}, {"type", type},
                      {"inviteCode", "INV"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) e.insert(it.key(), it.value());
        return e;
    }
    // Waiting for the request count only proves the request was sent, so waitForRequestsToFinish
    // also lets the reply land before any row is read.
    TeamListViewController* openList() {
        list = new TeamListViewController();
        navigation->pushViewController(list, false);
        EXPECT_TRUE(ui::waitUntil([this] { return backend->apiCount("Comp/getCompList") > 0; }));
        ui::waitForRequestsToFinish();
        return list;
    }
    // qobject_cast gives null when the cell at that row is not a TeamListCell, so callers that
    // dereference the result rely on the row being a team row.
    TeamListCell* row(TableView* table, int index) {
        return qobject_cast<TeamListCell*>(table->cellForRowAtIndexPath(IndexPath{0, index}));
    }
    // The wait on full-screen geometry lets the slide-in finish. Until then, a tap through the
    // window could land on the list underneath instead of the overlay.
    SearchViewController* openSearch() {
        tapInWindow(list->customNavBar()->findChild<QPushButton*>("searchButton"));
        SearchViewController* search = list->searchController();
        EXPECT_NE(search, nullptr);
        if (search) {
            EXPECT_TRUE(ui::waitUntil(
                [&] { return search->view()->geometry() == QRect(QPoint(), Screen::size()); }));
        }
        return search;
    }
    // Counting before the search means an earlier searchComp request cannot satisfy the wait. The
    // tap gives the bar focus, the commit event enters the text, and Return submits it.
    void search(SearchViewController* overlay, const QString& text) {
        const int before = backend->apiCount("Comp/searchComp");
        tapInWindow(overlay->searchBar());
        typeText(overlay->searchBar(), text);
        QTest::keyClick(overlay->searchBar(), Qt::Key_Return);
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Comp/searchComp") > before; }));
        ui::waitForRequestsToFinish();
    }

    // Held weakly so a test can see the list destroyed after it is popped.
    QPointer<TeamListViewController> list;
};

// Five entries go in and three rows come out. The null-id team and the bare "junk" string are
// dropped.
TEST_F(TeamListViewControllerTest, ListsTheUsersTeamsWithCreatorAndCertifiedMark) {
    backend->replyEnvelope("Comp/getCompList", 0, "",
                           QJsonArray{entry(301, "星火团队", "13"), entry("302", "蓝海推广", "2"),
                                      entry(QJsonValue(), "无编号团队"), "junk",
                                      entry(303, "晨光地推", "1", {{"userName", ""}})});
    openList();
    // The fixture stores userID as the string "42", yet the body carries the number 42.
    EXPECT_EQ(backend->lastApiBody("Comp/getCompList"), (QJsonObject{{"userId", 42}}));
    EXPECT_EQ(list->customNavBar()->titleLabel()->text(), "我的团队");
    // The team without an id and the entry that is no team are left out.
    ASSERT_EQ(list->teamListTableView()->numberOfRowsInSection(0), 3);
    TeamListCell* first = row(list->teamListTableView(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->teamNameLabel()->text(), "星火团队");
    // The detail line is "创建人:" + userName + "(" + userPhone + ")/" + id, with the numeric id 301
    // printed as "301".
    EXPECT_EQ(first->teamDetailLabel()->text(), "创建人:李明(13912345678)/301");
    EXPECT_TRUE(ui::isShown(first->flagImg()));
    EXPECT_EQ(first->height(), 75);
    EXPECT_EQ(first->accessoryType(), TableCell::AccessoryDisclosureIndicator);
    // Type "13" shows the certified flag on the first row; type "2" hides it on the second.
    EXPECT_FALSE(ui::isShown(row(list->teamListTableView(), 1)->flagImg()));
    // An empty userName leaves the parentheses right after the colon.
    EXPECT_EQ(row(list->teamListTableView(), 2)->teamDetailLabel()->text(),
              "创建人:(13912345678)/303");
    EXPECT_EQ(first->teamDetailLabel()->font().pixelSize(), 13);
}

TEST_F(TeamListViewControllerTest, TeamAndCreatorNamesAreShownAsTheyAreNeverAsMarkup) {
    hostile::Reads reads(*backend);
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        // Each hostile text is used as both the team name and the creator name, so both labels are
        // checked in one pass.
        backend->replyEnvelope("Comp/getCompList", 0, "",
                               QJsonArray{entry(301, c.text, "1", {{"userName", c.text}})});
        openList();
        ASSERT_EQ(list->teamListTableView()->numberOfRowsInSection(0), 1);
        TeamListCell* first = row(list->teamListTableView(), 0);
        ASSERT_NE(first, nullptr);
        hostile::expectShownAsText(first, c.text);
        hostile::expectShownAsText(first, "创建人:" + c.text + "(13912345678)/301");
        EXPECT_FALSE(reads.anyRead());
        // Popping back to the root each round lets the next openList push a new list rather than
        // reuse the old one.
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
}

TEST_F(TeamListViewControllerTest, AShortListDoesNotScrollIntoBlankSpace) {
    backend->replyEnvelope("Comp/getCompList", 0, "",
                           QJsonArray{entry(301, "星火团队"), entry(302, "蓝海推广")});
    openList();
    TableView* table = list->teamListTableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    // Two rows of 75 and nothing under them.
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 2 * 75);
    ui::drag(table->viewport(), QPoint(150, 500), QPoint(150, 100));
    ui::processEvents();
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->minimumContentOffset().y());
}

TEST_F(TeamListViewControllerTest, OnANarrowScreenTheDetailLineIsSmaller) {
    // Reopens the window at 320 wide. At that width the detail font drops from 13 to 12 and the
    // name label must fit within 320 - 165 = 155 px.
    open(QSize(320, 568));
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{entry(301, "星火团队")});
    openList();
    TeamListCell* first = row(list->teamListTableView(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->teamDetailLabel()->font().pixelSize(), 12);
    EXPECT_LE(first->teamNameLabel()->width(), 320 - 165);
}

TEST_F(TeamListViewControllerTest, ARowOpensItsTeamAsAMemberAndLogsTheTap) {
    // An odd type "a3b" and a numeric inviteCode still open the page, and the page reports the
    // team as certified.
    backend->replyEnvelope(
        "Comp/getCompList", 0, "",
        QJsonArray{entry(301, "星火团队", "a3b", {{"inviteCode", 7}}), entry(302, "蓝海推广")});
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
    openList();
    AnalyticsKit::resetForTesting();
    tapInWindow(row(list->teamListTableView(), 0));
    auto* page = top<TeamDetailViewController>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->teamName(), "星火团队");
    EXPECT_EQ(page->teamID(), "301");
    EXPECT_TRUE(page->isInTeam());
    EXPECT_TRUE(page->isCer());
    EXPECT_FALSE(page->isFromOrderDetail());
    // Exactly one event is logged: "click_myteam", labelled with the team name.
    ASSERT_EQ(AnalyticsKit::events().size(), 1);
    EXPECT_EQ(AnalyticsKit::events()[0].name, "click_myteam");
    EXPECT_EQ(AnalyticsKit::events()[0].label, "星火团队");
    // A second tap while the page is on top opens nothing more.
    tapInWindow(row(list->teamListTableView(), 1));
    // The stack stays at root, list and the one team page, so the tap on row 1 pushed nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 3);
}

TEST_F(TeamListViewControllerTest, LeavingATeamBringsTheListBackWithoutIt) {
    backend->replyEnvelope("Comp/getCompList", 0, "",
                           QJsonArray{entry(301, "星火团队"), entry(302, "蓝海推广")});
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
    backend->replyEnvelope("Comp/exitComp", 0, "", "1");
    openList();
    tapInWindow(row(list->teamListTableView(), 0));
    auto* page = top<TeamDetailViewController>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return page->footerButton() != nullptr; }));
    // The shorter list is queued before leaving, so the reload after the exit gets it.
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{entry(302, "蓝海推广")});
    tapFooterButton(page);
    answerAlert("我要退出");
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == list; }));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Comp/getCompList") == 2; }));
    ui::waitForRequestsToFinish();
    ASSERT_EQ(list->teamListArray().size(), 1);
    EXPECT_EQ(row(list->teamListTableView(), 0)->teamNameLabel()->text(), "蓝海推广");
}

// The team's page closed by the app while the leave is on its way (the user cannot reach it
// under the busy overlay): a team left is gone from the list all the same.
TEST_F(TeamListViewControllerTest, ATeamLeftAfterItsPageClosedLeavesTheList) {
    // `result` is what exitComp answers and `toast` is what that answer shows. `listRequests`
    // counts getCompList calls since clearLog: 2 when the reload follows a successful leave, 1
    // when it does not.
    const struct Case {
        const char* name;
        QString result;
        QString toast;
        int listRequests;
        QStringList teamsAfter;
    } cases[] = {
        {"left", "1", "退出成功", 2, {"蓝海推广"}},
        {"not left", "0", "退出失败，请重试！", 1, {"星火团队", "蓝海推广"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->clearLog();
        ui::forgetToasts();
        backend->replyEnvelope("Comp/getCompList", 0, "",
                               QJsonArray{entry(301, "星火团队"), entry(302, "蓝海推广")});
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
        // holdBack keeps the exitComp answer until releaseHeld, so the page can be closed while
        // the leave is in flight. heldCount reaching 1 confirms the request arrived.
        backend->holdBack("Comp/exitComp", Response::envelope(0, "", c.result));
        openList();
        tapInWindow(row(list->teamListTableView(), 0));
        QPointer<TeamDetailViewController> page = top<TeamDetailViewController>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(ui::waitUntil([&] { return page->footerButton() != nullptr; }));
        tapFooterButton(page);
        answerAlert("我要退出");
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        navigation->popViewController(false);
        // Waiting for the QPointer to clear makes sure the page is destroyed before the answer is
        // released.
        ASSERT_TRUE(ui::waitUntil([&] { return page.isNull(); }));

        backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{entry(302, "蓝海推广")});
        backend->releaseHeld();
        // The toast comes with the answer, after which the list's own request is on its way.
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_EQ(backend->apiCount("Comp/getCompList"), c.listRequests);
        ASSERT_EQ(list->teamListArray().size(), c.teamsAfter.size());
        for (int i = 0; i < c.teamsAfter.size(); ++i)
            EXPECT_EQ(row(list->teamListTableView(), i)->teamNameLabel()->text(), c.teamsAfter[i]);
        // Popping the list and waiting for its deletion makes each case start from a new list.
        navigation->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return list.isNull(); }));
    }
}

TEST_F(TeamListViewControllerTest, RefusedAndOddListsKeepOrEmptyTheRows) {
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{entry(301, "星火团队")});
    openList();
    ASSERT_EQ(list->teamListArray().size(), 1);

    // Code 3 shows its message as a toast and keeps the one row.
    backend->replyEnvelope("Comp/getCompList", 3, "用户不存在");
    list->requestTeamList();
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("用户不存在"); }));
    EXPECT_EQ(list->teamListArray().size(), 1);

    // A dropped connection also keeps the row.
    Response dropped;
    dropped.dropConnection = true;
    backend->reply("Comp/getCompList", dropped);
    list->requestTeamList();
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(list->teamListArray().size(), 1);

    // An object where an array belongs empties the list and its table.
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonObject{{"compId", 301}});
    list->requestTeamList();
    ASSERT_TRUE(ui::waitUntil([&] { return list->teamListArray().isEmpty(); }));
    EXPECT_EQ(list->teamListTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(TeamListViewControllerTest, TheSearchSlidesOverTheListAndShowsItsEmptyRow) {
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{entry(301, "星火团队")});
    openList();
    QPointer<SearchViewController> overlay = openSearch();
    ASSERT_NE(overlay, nullptr);
    TableView* results = overlay->searchResultTable();
    ASSERT_EQ(results->numberOfRowsInSection(0), 1);
    EXPECT_EQ(results->separatorStyle(), TableView::SeparatorStyleNone);
    TableCell* empty = results->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(empty, nullptr);
    // The empty row spans the screen below a 64 px bar, and its label sits 100 above the middle.
    // On a 667-high screen that is a 603-high row with the label's top at 233.
    EXPECT_EQ(empty->height(), Screen::height() - 64);
    auto* label = empty->findChild<QLabel*>("emptySearchLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "您可以搜索到其他团队");
    EXPECT_EQ(label->geometry().top(), Screen::height() / 2 - 100);

    // An empty answer shows the same row; tapping it opens nothing.
    backend->replyEnvelope("Comp/searchComp", 0, "", QJsonArray());
    search(overlay, "没有的团队");
    // The search body sends the typed text under "myValue".
    EXPECT_EQ(backend->lastApiBody("Comp/searchComp"), (QJsonObject{{"myValue", "没有的团队"}}));
    ASSERT_EQ(results->numberOfRowsInSection(0), 1);
    tapInWindow(results->cellForRowAtIndexPath(IndexPath{0, 0}));
    EXPECT_EQ(navigation->topViewController(), list);

    tapInWindow(overlay->cancelButton());
    ASSERT_TRUE(ui::waitUntil([&] { return overlay == nullptr || !ui::isShown(overlay->view()); }));
    // Cancel drops the controller, so the next openSearch builds a new one with an empty bar and
    // no data.
    EXPECT_EQ(list->searchController(), nullptr);
    // A new search starts from nothing.
    SearchViewController* again = openSearch();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->searchBar()->text().isEmpty());
    EXPECT_TRUE(again->dataArray().isEmpty());
}

TEST_F(TeamListViewControllerTest, SearchResultsMarkAnExactPhoneOrIdAndOpenTheirTeam) {
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{entry(301, "星火团队")});
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
    openList();
    SearchViewController* overlay = openSearch();
    ASSERT_NE(overlay, nullptr);
    TableView* results = overlay->searchResultTable();
    // An exact phone or id is wrapped in a red span and switches the detail label to rich text.
    // Partial input such as "星火" or "1391234" keeps it plain.
    struct Case {
        QString text;
        QString marked;  // empty: no mark
    } cases[] = {{"13912345678", "13912345678"}, {"301", "301"}, {"星火", ""}, {"1391234", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        backend->replyEnvelope("Comp/searchComp", 0, "",
                               QJsonArray{entry(301, "星火团队<b>"), entry(304, "城市先锋", "3")});
        // Clearing first makes each case's text replace the previous one instead of adding to it.
        overlay->searchBar()->clear();
        search(overlay, c.text);
        ASSERT_EQ(results->numberOfRowsInSection(0), 2);
        EXPECT_EQ(results->separatorStyle(), TableView::SeparatorStyleSingleLine);
        QLabel* detail = row(results, 0)->teamDetailLabel();
        if (c.marked.isEmpty()) {
            EXPECT_EQ(detail->textFormat(), Qt::PlainText);
        } else {
            EXPECT_EQ(detail->textFormat(), Qt::RichText);
            EXPECT_TRUE(
                detail->text().contains("<span style=\"color:#F91628\">" + c.marked + "</span>"));
        }
        // The name is never marked and shows as typed.
        EXPECT_EQ(row(results, 0)->teamNameLabel()->text(), "星火团队<b>");
    }
    // The keyboard stays up after a search; tapping a result lets it go.
    EXPECT_TRUE(overlay->searchBar()->hasFocus());
    // Tapping a result takes focus from the search bar as the team page opens.
    tapInWindow(row(results, 0));
    EXPECT_FALSE(overlay->searchBar()->hasFocus());
    auto* own = top<TeamDetailViewController>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->teamID(), "301");
    // Team 301 is also in the user's own list and opens as a member. Team 304 is not, and opens as
    // an outsider whose type "3" counts as certified.
    EXPECT_TRUE(own->isInTeam());
    navigation->popViewController(false);
    ui::processEvents();
    // The overlay is still there with its results (once the busy overlay is gone).
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_TRUE(ui::isShown(overlay->view()));
    tapInWindow(row(results, 1));
    auto* other = top<TeamDetailViewController>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->teamID(), "304");
    EXPECT_FALSE(other->isInTeam());
    EXPECT_TRUE(other->isCer());
}

// A refused search (code 4) toasts and keeps the earlier result. A plain string answer empties the
// data, yet the table still shows its single empty row.
TEST_F(TeamListViewControllerTest, ARefusedSearchKeepsTheResults) {
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray());
    openList();
    SearchViewController* overlay = openSearch();
    ASSERT_NE(overlay, nullptr);
    backend->replyEnvelope("Comp/searchComp", 0, "", QJsonArray{entry(302, "蓝海推广")});
    search(overlay, "蓝海");
    ASSERT_EQ(overlay->dataArray().size(), 1);
    backend->replyEnvelope("Comp/searchComp", 4, "搜索太频繁");
    search(overlay, "推广");
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("搜索太频繁"); }));
    EXPECT_EQ(overlay->dataArray().size(), 1);
    backend->replyEnvelope("Comp/searchComp", 0, "", "蓝海推广");
    search(overlay, "推");
    EXPECT_TRUE(overlay->dataArray().isEmpty());
    EXPECT_EQ(overlay->searchResultTable()->numberOfRowsInSection(0), 1);
}
