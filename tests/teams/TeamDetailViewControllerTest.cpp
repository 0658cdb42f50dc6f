/*
 * Drives the team detail page through its `Comp/getCompInfo` answer. It covers the five sections
 * and their contents, the footer chosen by membership, origin, join rule and application state,
 * and the join and leave alerts with each server result. It also covers answers that arrive after
 * the page has closed, one request per tap, unusable team ids, refused or non-JSON answers, row
 * navigation, the city list, the call button, the header's height, and malformed fields. Each case
 * registers its answer, opens the page with `openPage`, acts through taps and alert buttons, and
 * pops the page before the next case. `callbacks` counts how often the opener was told of a
 * change.
 */
#include <QLabel>

#include "TeamFixture.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "shell/CustomNaviBar.h"
#include "support/Toasts.h"
#include "teams/AreaCell.h"
#include "teams/CoverCityViewController.h"
#include "teams/GoodAtCell.h"
#include "teams/MembersCell.h"
#include "teams/MethodViewController.h"
#include "teams/MissionCountCell.h"
#include "teams/TeamBaseInfoCell.h"
#include "teams/TeamMemeberViewController.h"

using backend::Response;

class TeamDetailViewControllerTest : public TeamFixture {
protected:
    template <class Cell>
    Cell* cellOf(int section) {
        page->tableView()->scrollToRowAtIndexPath(IndexPath{section, 0},
                                                  TableView::ScrollPositionMiddle, false);
        ui::processEvents();
        return qobject_cast<Cell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{section, 0}));
    }
    QString buttonColour() const {
        const QString sheet = page->footerButton()->styleSheet();
        // 12 is the length of "background: ", so the seven characters after it are the "#RRGGBB"
        // colour.
        const int at = sheet.indexOf("background: ");
        return sheet.mid(at + 12, 7);
    }
};

TEST_F(TeamDetailViewControllerTest, ShowsTheTeamInFiveSectionsFromItsAnswer) {
    // The type "13" contains a 3, which is the case the header's comment below relies on.
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"type", "13"}}));
    openPage("301");
    // The request carries the team id as a number parsed from the page's "301", plus the signed-in
    // user's id.
    EXPECT_EQ(backend->lastApiBody("Comp/getCompInfo"),
              (QJsonObject{{"compId", 301}, {"userId", 42}}));
    EXPECT_EQ(page->customNavBar()->titleLabel()->text(), "星火团队");
    ASSERT_EQ(page->tableView()->numberOfSections(), 5);

    auto* header = cellOf<TeamBaseInfoCell>(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->teamNameLabel()->text(), "星火团队");
    // The id shown is the page's, not the answer's.
    EXPECT_EQ(header->teamIDLabel()->text(), "ID:301");
    EXPECT_EQ(header->teamCreatTimeLabel()->text(), "2016-08-12创建");
    EXPECT_EQ(header->createrLabel()->text(), "李明 13912345678");
    // A type holding "3" marks the team certified although the opener said no.
    EXPECT_TRUE(ui::isShown(header->cerImg()));
    EXPECT_TRUE(page->isCer());
    EXPECT_EQ(page->inviteCode(), "INV301");

    auto* counters = cellOf<MissionCountCell>(1);
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(counters->allInfoLabel()->text(), "8");
    EXPECT_EQ(counters->comInfoLabel()->text(), "2");
    EXPECT_EQ(counters->percentInfoLabel()->text(), "25%");

    auto* members = cellOf<MembersCell>(2);
    ASSERT_NE(members, nullptr);
    // The server's member count, not the number of avatars.
    EXPECT_EQ(members->memberCountLabel()->text(), "7人");
    EXPECT_EQ(ui::findAllByText<QLabel>(members, "张伟").size(), 1);

    auto* goods = cellOf<GoodAtCell>(3);
    ASSERT_NE(goods, nullptr);
    // Three goods make the row 141 high, as `GoodAtCell::heightForCount(3)` gives.
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath{3, 0}).height(), 141);
    EXPECT_EQ(goods->goodsArray().size(), 3);

    auto* areas = cellOf<AreaCell>(4);
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(ui::findAllByText<QLabel>(areas, "杭州市").size(), 1);
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath{4, 0}).height(), 100);
    // The city section is set off by an 8-point header.
    EXPECT_EQ(page->tableView()->rectForHeaderInSection(4).height(), 8);
}

// A label of "-" means no join label at all, while an empty label means the label exists but says
// nothing, as with a null rule. The join rule is read whether it comes as a number or a string.
// Only rule 3 and an earlier application turn the button grey and disable it, and a page opened
// from a task shows no footer.
TEST_F(TeamDetailViewControllerTest, TheFooterFollowsHowThePageWasOpenedAndTheJoinRule) {
    struct Case {
        const char* name;
        bool member;
        bool fromOrder;
        QJsonObject extra;
        QString label;   // "-": no label
        QString button;  // empty: no footer
        QString colour;
        bool enabled;
    } cases[] = {
        {"member", true, false, {}, "-", "退出团队", "#FF2424", true},
        {"from a task", true, true, {}, "-", "", "", false},
        {"anyone",
         false,
         false,
         {{"joinType", 1}},
         "加入条件：允许任何人加入",
         "申请加入",
         "#FF7403",
         true},
        {"verified",
         false,
         false,
         {{"joinType", "2"}},
         "加入条件：需要验证后加入",
         "申请加入",
         "#FF7403",
         true},
        {"null rule",
         false,
         false,
         {{"joinType", QJsonValue::Null}},
         "",
         "申请加入",
         "#FF7403",
         true},
        {"invited only",
         false,
         false,
         {{"joinType", 3}},
         "加入条件：只允许邀请加入",
         "申请加入",
         "#CECECE",
         false},
        {"applied",
         false,
         false,
         {{"joinType", 1}, {"insideType", "2"}},
         "您已提交申请，等待对方确认",
         "已申请",
         "#CECECE",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team(c.extra));
        openPage("301", c.member, c.fromOrder);
        if (c.button.isEmpty()) {
            EXPECT_EQ(page->footerButton(), nullptr);
            EXPECT_TRUE(ui::findAllByText<QPushButton>(page->view(), "申请加入").isEmpty());
        } else {
            ASSERT_NE(page->footerButton(), nullptr);
            EXPECT_TRUE(ui::isShown(page->footerButton()));
            EXPECT_EQ(page->footerButton()->text(), c.button);
            EXPECT_EQ(buttonColour(), c.colour);
            EXPECT_EQ(page->footerButton()->isEnabled(), c.enabled);
            if (c.label == "-") {
                EXPECT_EQ(page->joinLabel(), nullptr);
            } else {
                EXPECT_EQ(page->joinLabel() ? page->joinLabel()->text() : "?", c.label);
            }
        }
        // Members, and pages opened from a task, get the add button.
        EXPECT_EQ(page->customNavBar()->findChild<QPushButton*>("addButton") != nullptr, c.member);
        // Popping each page means the next case opens a page of its own from its own answer.
        navigation->popViewController(false);
        ui::processEvents();
    }
}

// A rule of 1 joins directly and 2 applies; the alert's sending button is named for each. A result
// of 1 counts as success whether it comes as string or number. A result of 2 means already
// applied. Any other result gives the generic retry toast, and a non-zero envelope code shows the
// server's message. The opener is called back only on success, and a successful application shows
// no toast.
TEST_F(TeamDetailViewControllerTest, JoiningAnswersEachResultAndTellsTheOpenerOnlyOnSuccess) {
    struct Case {
        const char* name;
        int joinType;
        Response answer;
        QString toast;
        QString buttonAfter;
        int callbacks;
    } cases[] = {
        {"direct join", 1, Response::envelope(0, "", "1"), "加入成功", "退出团队", 1},
        {"application", 2, Response::envelope(0, "", 1), "", "已申请", 1},
        {"applied before", 2, Response::envelope(0, "", "2"), "您已提交申请，请勿重复操作",
         "申请加入", 0},
        {"odd result", 1, Response::envelope(0, "", "9"), "系统异常，请重试", "申请加入", 0},
        {"refused", 2, Response::envelope(5, "团队已解散"), "团队已解散", "申请加入", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = 0;
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"joinType", c.joinType}}));
        backend->reply("Comp/joinComp", c.answer);
        openPage("301");
        tapFooterButton();
        answerAlert(c.joinType == 1 ? "加入" : "申请加入");
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Comp/joinComp") > 0; }));
        ui::waitForRequestsToFinish();
        // The body carries the team id, the user id, the join rule as `type`, and the signed-in
        // user's mobile.
        EXPECT_EQ(
            backend->lastApiBody("Comp/joinComp"),
            (QJsonObject{
                {"compId", 301}, {"userId", 42}, {"type", c.joinType}, {"mobile", "13800138000"}}));
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        } else {
            EXPECT_TRUE(ui::toasts().isEmpty());
        }
        ASSERT_NE(page->footerButton(), nullptr);
        EXPECT_EQ(page->footerButton()->text(), c.buttonAfter);
        EXPECT_EQ(callbacks, c.callbacks);
        navigation->popViewController(false);
        // The log and toasts are cleared so the next case counts only its own request and
        // messages.
        backend->clearLog();
        ui::forgetToasts();
    }
}

TEST_F(TeamDetailViewControllerTest, TheWrongButtonOfTheJoinAlertSendsNothing) {
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"joinType", 1}}));
    openPage("301");
    tapFooterButton();
    VTAlertView* alert = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] { return (alert = shownAlert()) != nullptr; }));
    EXPECT_EQ(alert->title(), "加入团队提醒");
    EXPECT_EQ(alert->message(), "您是否要加入该团队?");
    // The alert's third button closes it without sending a join.
    answerAlert("点错了");
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }));
    ui::processEvents();
    EXPECT_EQ(backend->apiCount("Comp/joinComp"), 0);
}

// A result of 1 leaves the team, tells the opener, and pops back to the root. A result of 2 or 3
// shows a warning alert for the creator or for the only team. Other results and refusals leave the
// page in place with a toast.
TEST_F(TeamDetailViewControllerTest, LeavingAnswersEachResult) {
    struct Case {
        const char* name;
        Response answer;
        QString toast;
        QString warning;
        bool popped;
    } cases[] = {
        {"left", Response::envelope(0, "", "1"), "退出成功", "", true},
        {"creator", Response::envelope(0, "", 2), "", "您无法退出该团队，您是该团队创建者。",
         false},
        {"only team", Response::envelope(0, "", "3"), "", "您无法退出该团队，这是您唯一的团队。",
         false},
        {"odd", Response::envelope(0, "", "0"), "退出失败，请重试！", "", false},
        {"refused", Response::envelope(1, "请先登录"), "请先登录", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = 0;
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
        backend->reply("Comp/exitComp", c.answer);
        openPage("301", true);
        tapFooterButton();
        VTAlertView* alert = nullptr;
        ASSERT_TRUE(ui::waitUntil([&] { return (alert = shownAlert()) != nullptr; }));
        EXPECT_EQ(alert->message(),
                  "如果您退出团队，将不能接受来自该团队的任务，将会受到损失。\n是否要退出团队?");
        answerAlert("我要退出");
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Comp/exitComp") > 0; }));
        ui::waitForRequestsToFinish();
        EXPECT_EQ(backend->lastApiBody("Comp/exitComp"),
                  (QJsonObject{{"compId", 301}, {"userId", 42}}));
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        }
        if (!c.warning.isEmpty()) {
            ASSERT_TRUE(ui::waitUntil(
                [&] { return shownAlert() && shownAlert()->message() == c.warning; }));
            EXPECT_EQ(shownAlert()->title(), "警告");
            // The warning must be dismissed before the next case's alert can be found.
            answerAlert("知道了");
        }
        EXPECT_EQ(callbacks, c.popped ? 1 : 0);
        if (c.popped) {
            EXPECT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
        } else {
            EXPECT_EQ(navigation->topViewController(), page);
            navigation->popViewController(false);
        }
        backend->clearLog();
        ui::forgetToasts();
    }
}

// A page closed by the app while its join or leave is on its way (the user cannot reach it under
// the busy overlay): the answer is still told, and the opener still hears of a join or a leave,
// since its list has changed all the same.
TEST_F(TeamDetailViewControllerTest, AJoinOrALeaveAnsweredAfterThePageClosedIsStillTold) {
    struct Case {
        const char* name;
        bool isInTeam;
        QString path;
        QString answerIn;  // the alert's button that sends
        Response answer;
        QString toast;
        int callbacks;
    } cases[] = {
        {"joined", false, "Comp/joinComp", "加入", Response::envelope(0, "", "1"), "加入成功", 1},
        {"applied before", false, "Comp/joinComp", "加入", Response::envelope(0, "", "2"),
         "您已提交申请，请勿重复操作", 0},
        {"left", true, "Comp/exitComp", "我要退出", Response::envelope(0, "", "1"), "退出成功", 1},
        {"not left", true, "Comp/exitComp", "我要退出", Response::envelope(0, "", "0"),
         "退出失败，请重试！", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = 0;
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"joinType", 1}}));
        // `holdBack` keeps this answer until `releaseHeld`, so the page can be closed while the
        // request is still on its way.
        backend->holdBack(c.path, c.answer);
        openPage("301", c.isInTeam);
        tapFooterButton();
        answerAlert(c.answerIn);
        // One held request proves the join or leave was sent before the page is closed.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        navigation->popToRootViewController(false);
        // `page` turns null once the popped page is deleted, so the answer below really arrives
        // after the page is gone.
        ASSERT_TRUE(ui::waitUntil([&] { return page.isNull(); }));

        backend->releaseHeld();
        EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        EXPECT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_EQ(callbacks, c.callbacks);
        ui::forgetToasts();
    }
}

// The join answer is delayed 300 ms, which leaves time to call both join entry points while the
// first request is still out.
TEST_F(TeamDetailViewControllerTest, OneTapSendsOneRequest) {
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"joinType", 2}}));
    Response slow = Response::envelope(0, "", "1");
    slow.delayMs = 300;
    backend->reply("Comp/joinComp", slow);
    openPage("301");
    tapFooterButton();
    answerAlert("申请加入");
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }));
    // While the answer is on its way the join cannot be sent again.
    page->joinTheTeam();
    page->joinTeam();
    EXPECT_EQ(shownAlert(), nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return page->footerButton()->text() == "已申请"; }));
    EXPECT_EQ(backend->apiCount("Comp/joinComp"), 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TeamDetailViewControllerTest, APageWithoutATeamIdSendsAndOffersNothing) {
    // An empty id, "(null)", a non-number, zero, and a number with trailing text each yield a page
    // that sends no request and builds no table or add button.
    for (const QString id : {"", "(null)", "abc", "0", "12;DROP"}) {
        SCOPED_TRACE(id.toStdString());
        openPage(id, true, false, false);
        ui::processEvents();
        ui::waitForRequestsToFinish();
        EXPECT_EQ(backend->apiCount("Comp/getCompInfo"), 0);
        EXPECT_EQ(page->tableView(), nullptr);
        EXPECT_EQ(page->customNavBar()->findChild<QPushButton*>("addButton"), nullptr);
        navigation->popViewController(false);
    }
}

TEST_F(TeamDetailViewControllerTest, ARefusedOrFailedTeamLeavesThePageEmpty) {
    // A non-zero code shows the server's message and builds no table.
    backend->replyEnvelope("Comp/getCompInfo", 2, "团队不存在");
    openPage("301", false, false, false);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("团队不存在"); }));
    EXPECT_EQ(page->tableView(), nullptr);
    navigation->popViewController(false);

    // An HTML body that is not the JSON envelope also leaves the page without a table.
    backend->reply("Comp/getCompInfo", Response::bytes("<html>", "text/html"));
    openPage("301", false, false, false);
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(page->tableView(), nullptr);
}

TEST_F(TeamDetailViewControllerTest, RowsOpenTheMembersTheCitiesAndTheInvitation) {
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
    openPage("301", true);
    // The members row passes on the team's id, name, invite code and membership to the member
    // screen.
    tapRow(page->tableView(), 2, 0);
    auto* members = top<TeamMemeberViewController>();
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->teamID(), "301");
    EXPECT_EQ(members->teamName(), "星火团队");
    EXPECT_EQ(members->inviteCode(), "INV301");
    EXPECT_TRUE(members->isInTeam());
    navigation->popViewController(false);
    ui::processEvents();

    // The city row opens the full city list from the answer.
    tapRow(page->tableView(), 4, 0);
    auto* cities = top<CoverCityViewController>();
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->coverCities(), (QStringList{"上海市", "杭州市"}));
    navigation->popViewController(false);
    ui::processEvents();

    // Rows without an action, and the counters, open nothing.
    tapRow(page->tableView(), 1, 0);
    EXPECT_EQ(navigation->topViewController(), page);

    // The add button opens the invitation screen with the same id, code and name.
    tapInWindow(page->customNavBar()->findChild<QPushButton*>("addButton"));
    auto* invite = top<MethodViewController>();
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->teamID(), "301");
    EXPECT_EQ(invite->inviteCode(), "INV301");
    EXPECT_EQ(invite->teamName(), "星火团队");
}

TEST_F(TeamDetailViewControllerTest, TheCityRowWithoutCitiesOpensNothing) {
    // With no cities, the city cell shows the not-set tag and tapping it opens nothing.
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"cityList", QJsonArray()}}));
    openPage("301");
    auto* areas = cellOf<AreaCell>(4);
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(ui::findAllByText<QLabel>(areas, "暂未设置").size(), 1);
    tapRow(page->tableView(), 4, 0);
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(TeamDetailViewControllerTest, TheMoreCitiesPictureOpensTheWholeList) {
    QJsonArray names;
    // Twenty cities are more than the cell's places, so the "more" picture is shown.
    for (int i = 1; i <= 20; ++i) names.append(QString("城市%1").arg(i));
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"cityList", names}}));
    openPage("301");
    auto* areas = cellOf<AreaCell>(4);
    ASSERT_NE(areas, nullptr);
    QWidget* more = areas->findChild<QWidget*>("moreCity");
    ASSERT_NE(more, nullptr);
    tapInWindow(more);
    auto* cities = top<CoverCityViewController>();
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->coverCities().size(), 20);
    // The rows a person sees: the first cities under the bar, the last at the bottom.
    ASSERT_TRUE(ui::waitUntil([&] { return !cities->areaTable()->visibleCells().isEmpty(); }));
    TableView* table = cities->areaTable();
    // Shown rows are keyed by their top edge, so the values come out ordered from top to bottom
    // whatever order `visibleCells` gives.
    const auto shown = [&] {
        QMap<int, QString> byTop;
        for (TableCell* cell : table->visibleCells())
            if (ui::isShown(cell)) byTop.insert(cell->y(), cell->textLabel()->text());
        return byTop.values();
    };
    EXPECT_EQ(shown().value(0), "城市1");
    EXPECT_EQ(shown().size(), 14);  // 8 + 14 rows of 44 fill the 603 points under the bar
    // Scrolled to the end, the bottom shown row must be the last city.
    table->setContentOffset(table->maximumContentOffset());
    ui::processEvents();
    EXPECT_EQ(shown().value(shown().size() - 1), "城市20");
}

// Only digits are dialled, plus a leading "+": "+86 139-1234-5678" becomes "+8613912345678". A
// phone with no digits, or an empty one, opens no alert. Confirming the alert opens exactly one
// `tel:` link.
TEST_F(TeamDetailViewControllerTest, TheCallButtonDialsOnlyTheDigitsOfThePhone) {
    struct Case {
        QString phone;
        QString dialled;  // empty: the button does nothing
    } cases[] = {{"13912345678", "13912345678"},
                 {"+86 139-1234-5678", "+8613912345678"},
                 {"139;123#45ab678", "13912345678"},
                 {"abc", ""},
                 {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone.toStdString());
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"userPhone", c.phone}}));
        openPage("301");
        auto* header = cellOf<TeamBaseInfoCell>(0);
        ASSERT_NE(header, nullptr);
        const qsizetype before = Application::shared().openedURLs().size();
        tapInWindow(header->telephoneButton());
        AlertController* alert = window->findChild<AlertController*>();
        if (c.dialled.isEmpty()) {
            EXPECT_EQ(alert, nullptr);
        } else {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), "是否呼叫");
            EXPECT_EQ(alert->message(), c.dialled);
            tapInWindow(ui::findByText(alert, "呼叫"));
            ASSERT_EQ(Application::shared().openedURLs().size(), before + 1);
            EXPECT_EQ(Application::shared().openedURLs().last(), QUrl("tel:" + c.dialled));
        }
        // Waits for the call alert to close so the next case finds only its own alert.
        ui::waitUntil([&] { return window->findChild<AlertController*>() == nullptr; });
        navigation->popViewController(false);
    }
}

// At each of the three screen sizes, the header row is 155 high for a one-line name and 170 for a
// longer one, even for a 5000-character name. The name label is at most 45 high and is the screen
// width minus 98 wide.
TEST_F(TeamDetailViewControllerTest, TheHeaderRowGrowsForANameOfMoreThanOneLine) {
    for (const QSize size : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
        SCOPED_TRACE(size.width());
        open(size);
        for (const auto& [name, height] :
             {std::pair<QString, int>{"星火团队", 155},
              {QString("超长的团队名字").repeated(4), 170},
              {"PneumonoultramicroscopicsilicovolcanoconiosisTeam", 170},
              {QString("很").repeated(5000), 170}}) {
            backend->replyEnvelope("Comp/getCompInfo", 0, "", team({{"compName", name}}));
            openPage("301");
            EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), height);
            auto* header = cellOf<TeamBaseInfoCell>(0);
            ASSERT_NE(header, nullptr);
            EXPECT_LE(header->teamNameLabel()->height(), 45);
            // A name of more than one line shows a second line, also inside one long word.
            EXPECT_EQ(header->teamNameLabel()->height() > 30, height == 170) << name.toStdString();
            EXPECT_EQ(header->teamNameLabel()->width(), size.width() - 98);
            navigation->popViewController(false);
        }
    }
}

TEST_F(TeamDetailViewControllerTest, MalformedTeamsShowWithoutNonsense) {
    // Every field has the wrong type: null, an array, an object, a number, or an unparsable
    // string.
    const QJsonObject bad{{"compName", QJsonValue::Null},
                          {"type", QJsonArray{3}},
                          {"totle", ""},
                          {"sucCount", "abc"},
                          {"userCount", QJsonValue::Null},
                          {"goodatList", "地推"},
                          {"userList", QJsonObject{{"name", "x"}}},
                          {"cityList", 5},
                          {"joinType", QJsonValue::Null},
                          {"insideType", QJsonArray()},
                          {"inviteCode", QJsonObject()}};
    backend->replyEnvelope("Comp/getCompInfo", 0, "", team(bad));
    openPage("301");
    EXPECT_TRUE(page->goodAtArray().isEmpty());
    EXPECT_TRUE(page->teamMemberArray().isEmpty());
    EXPECT_TRUE(page->areaArray().isEmpty());
    // A null join rule makes the page take rule 2, and an object for the invite code leaves the
    // code empty.
    EXPECT_EQ(page->joinType(), 2);
    EXPECT_EQ(page->inviteCode(), "");
    auto* counters = cellOf<MissionCountCell>(1);
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(counters->percentInfoLabel()->text(), "0%");
    // With no usable goods, the goods row takes the no-bar height of 57.
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath{3, 0}).height(), 57);
    navigation->popViewController(false);

    // A payload that is no object shows an empty team.
    backend->replyEnvelope("Comp/getCompInfo", 0, "", "团队");
    openPage("301");
    EXPECT_EQ(page->missionModel().totle, "0");
}
