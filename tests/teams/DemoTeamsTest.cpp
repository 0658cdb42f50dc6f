/*
 * Walks the team screens through joins, leaves, applications, an accepted invitation and a rename,
 * against the demo world that devServer serves. Each test is signed in as 10001 unless it signs in
 * as someone else. The dev back end keeps state between requests, so a change made on one screen
 * shows up in lists fetched afterwards. teamNames() reads the company names from the controller
 * held in list. openRow() scrolls a row into view, taps it and waits for the pushed detail page's
 * footer button, and it returns null, with a failed expectation, when no detail page opened.
 */
#include <QJsonDocument>
#include <QLabel>

#include "TeamFixture.h"
#include "messages/MessageListViewController.h"
#include "messages/MsgContentViewController.h"
#include "platform/TextField.h"
#include "shell/CustomNaviBar.h"
#include "support/DemoWorld.h"
#include "teams/SearchViewController.h"
#include "teams/TeamBaseInfoCell.h"
#include "teams/TeamListCell.h"
#include "teams/TeamListViewController.h"
#include "teams/TeamMemberCell.h"
#include "teams/TeamMemeberViewController.h"

// The team screens against the demo teams of the dev back end: joins and leaves change the
// teams for later requests.
class DemoTeamsTest : public TeamFixture {
protected:
    void SetUp() override {
        TeamFixture::SetUp();
        demoWorld::serve(devServer, *backend, homePath());
        demoWorld::signIn(10001);
    }
    QStringList teamNames() const {
        QStringList names;
        for (const TeamListModel& team : list->teamListArray()) names << team.compName;
        return names;
    }
    TeamDetailViewController* openRow(int row) {
        list->teamListTableView()->scrollToRowAtIndexPath(IndexPath{0, row},
                                                          TableView::ScrollPositionMiddle, false);
        ui::processEvents();
        tapInWindow(list->teamListTableView()->cellForRowAtIndexPath(IndexPath{0, row}));
        auto* opened = top<TeamDetailViewController>();
        // Waiting for the footer button means the caller's taps land on a page that has already
        // built it.
        EXPECT_TRUE(opened && ui::waitUntil([&] { return opened->footerButton() != nullptr; }));
        return opened;
    }

    backend::Server devServer;
    // A QPointer, so it turns null if the list controller is deleted; each test assigns it before
    // use.
    QPointer<TeamListViewController> list;
};

TEST_F(DemoTeamsTest, JoinATeamFoundBySearchThenLeaveIt) {
    list = new TeamListViewController();
    navigation->pushViewController(list, false);
    // The list starts with the two demo teams that 10001 belongs to, in this order.
    ASSERT_TRUE(ui::waitUntil([&] { return teamNames().size() == 2; }));
    EXPECT_EQ(teamNames(), (QStringList{"星火团队", "演示推广团队"}));

    // The search finds a team that anyone may join; its page offers the join.
    tapInWindow(list->customNavBar()->findChild<QPushButton*>("searchButton"));
    SearchViewController* search = list->searchController();
    ASSERT_NE(search, nullptr);
    // The search view slides in; its y reaching 0 marks the end of that move before typing starts.
    ASSERT_TRUE(ui::waitUntil([&] { return search->view()->y() == 0; }));
    typeText(search->searchBar(), "蓝海");
    QTest::keyClick(search->searchBar(), Qt::Key_Return);
    ASSERT_TRUE(ui::waitUntil([&] { return search->dataArray().size() == 1; }));
    tapInWindow(search->searchResultTable()->cellForRowAtIndexPath(IndexPath{0, 0}));
    auto* blue = top<TeamDetailViewController>();
    ASSERT_NE(blue, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return blue->footerButton() != nullptr; }));
    EXPECT_FALSE(blue->isInTeam());
    EXPECT_EQ(blue->joinLabel()->text(), "加入条件：允许任何人加入");
    tapFooterButton(blue);
    answerAlert("加入");
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("加入成功"); }));
    // The joined member is offered the leave, and the list underneath has the team.
    EXPECT_EQ(blue->footerButton()->text(), "退出团队");
    // The list under the detail page picks up the join without being reopened.
    ASSERT_TRUE(ui::waitUntil([&] { return teamNames().contains("蓝海推广"); }));

    navigation->popViewController(false);
    tapInWindow(search->cancelButton());
    ASSERT_TRUE(ui::waitUntil([&] { return list->searchController() == nullptr; }));
    // The join adds a row, so the team's row is found by name rather than assumed.
    const int row = int(teamNames().indexOf("蓝海推广"));
    TeamDetailViewController* again = openRow(row);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->footerButton()->text(), "退出团队");
    tapFooterButton(again);
    answerAlert("我要退出");
    // Leaving pops the detail page and returns to the list.
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == list; }));
    ASSERT_TRUE(ui::waitUntil([&] { return !teamNames().contains("蓝海推广"); }));
}

TEST_F(DemoTeamsTest, TheCreatorCannotLeaveAndAnApplicationWaits) {
    list = new TeamListViewController();
    navigation->pushViewController(list, false);
    ASSERT_TRUE(ui::waitUntil([&] { return teamNames().size() == 2; }));
    TeamDetailViewController* own = openRow(int(teamNames().indexOf("演示推广团队")));
    ASSERT_NE(own, nullptr);
    tapFooterButton(own);
    answerAlert("我要退出");
    ASSERT_TRUE(ui::waitUntil([&] {
        // The refusal comes as a second alert after the confirmation, so the wait checks its
        // message, not just that some alert is up.
        return shownAlert() && shownAlert()->message() == "您无法退出该团队，您是该团队创建者。";
    }));
    answerAlert("知道了");
    EXPECT_EQ(navigation->topViewController(), own);
    navigation->popViewController(false);

    // A team that checks its members: the application waits, and stays so on a new visit.
    auto* checked = new TeamDetailViewController();
    checked->setTeamID("303");
    checked->setTeamName("晨光地推");
    navigation->pushViewController(checked, false);
    ASSERT_TRUE(ui::waitUntil([&] { return checked->footerButton() != nullptr; }));
    tapFooterButton(checked);
    answerAlert("申请加入");
    ASSERT_TRUE(ui::waitUntil([&] { return checked->footerButton()->text() == "已申请"; }));
    navigation->popViewController(false);
    // A fresh controller fetches the team again, so the pending state comes from the back end and
    // not from the page that was just closed.
    auto* revisit = new TeamDetailViewController();
    revisit->setTeamID("303");
    navigation->pushViewController(revisit, false);
    ASSERT_TRUE(ui::waitUntil([&] { return revisit->footerButton() != nullptr; }));
    EXPECT_EQ(revisit->joinLabel()->text(), "您已提交申请，等待对方确认");
    EXPECT_FALSE(revisit->footerButton()->isEnabled());
}

TEST_F(DemoTeamsTest, AUserWhoHasNotSignedInIsRefused) {
    // Stores an id that the demo world has not signed in, so the list request goes out without a
    // matching session.
    UserDefaults::standardUserDefaults().setObject("10999", "userID");
    list = new TeamListViewController();
    navigation->pushViewController(list, false);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("请先登录"); }));
    EXPECT_TRUE(list->teamListArray().isEmpty());
}

// An invitation accepted in the messages is a membership: "我的团队" lists the team.
TEST_F(DemoTeamsTest, AnInvitationAcceptedInTheMessagesIsListedInMyTeams) {
    auto* messages = new MessageListViewController();
    navigation->pushViewController(messages, false);
    ASSERT_TRUE(ui::waitUntil([&] { return !messages->listArray().isEmpty(); }));
    int row = -1;
    // Finds the first message of type 305; the loop stops at the first match, because row then
    // leaves -1.
    for (int i = 0; i < int(messages->listArray().size()) && row < 0; ++i)
        if (messages->listArray().at(i).type == "305") row = i;
    ASSERT_GE(row, 0);
    messages->listTable()->scrollToRowAtIndexPath(IndexPath{0, row},
                                                  TableView::ScrollPositionMiddle, false);
    ui::processEvents();
    tapInWindow(messages->listTable()->cellForRowAtIndexPath(IndexPath{0, row}));
    MsgContentViewController* invitation = nullptr;
    // invitation is assigned inside the wait, so it names the controller that was on top when the
    // accept button showed.
    ASSERT_TRUE(ui::waitUntil([&] {
        invitation = top<MsgContentViewController>();
        return invitation && ui::isShown(invitation->acceptButton());
    }));
    EXPECT_EQ(invitation->msgModel().compName, "晨光地推");
    tapInWindow(invitation->acceptButton());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(invitation->msgLabel()); }));
    EXPECT_EQ(invitation->msgLabel()->text(), "已接收邀请");

    navigation->popToRootViewController(false);
    list = new TeamListViewController();
    navigation->pushViewController(list, false);
    ASSERT_TRUE(ui::waitUntil([&] { return !teamNames().isEmpty(); }));
    // Reopening the list from the root fetches it again; the accepted team now sits between the
    // two demo teams.
    EXPECT_EQ(teamNames(), (QStringList{"星火团队", "晨光地推", "演示推广团队"}));
}

// A member who renamed themself is shown by the new name wherever the teams show people: as
// the creator in "我的团队" and on the team's page, among the page's members, and in the member
// lists, also as the one who invited another member.
TEST_F(DemoTeamsTest, ARenamedMemberIsShownByTheNewName) {
    // The profile's nickname editor saves the new name.
    backend::Request rename = demoWorld::jsonPost("/API/User/updateDetailUsrMsg",
                                                  {{"userId", 10001}, {"usrName", "新名字"}});
    // The hand-made request carries 10001's session cookie, as the app's own requests would.
    rename.headers.append({"Cookie", demoWorld::sessionCookie(10001)});
    // Reading retCode through a variant into a string matches "0" whether the code is sent as a
    // number or as a string.
    ASSERT_EQ(QJsonDocument::fromJson(devServer.answer(rename).body)
                  .object()
                  .value("retCode")
                  .toVariant()
                  .toString(),
              "0");

    list = new TeamListViewController();
    navigation->pushViewController(list, false);
    ASSERT_TRUE(ui::waitUntil([&] { return teamNames().size() == 2; }));
    const int own = int(teamNames().indexOf("演示推广团队"));
    auto* row =
        qobject_cast<TeamListCell*>(list->teamListTableView()->cellForRowAtIndexPath({0, own}));
    ASSERT_NE(row, nullptr);
    // The creator part of the row's text shows the new name.
    EXPECT_EQ(row->teamDetailLabel()->text(), "创建人:新名字(13800138000)/305");
    TeamDetailViewController* page = openRow(own);
    ASSERT_NE(page, nullptr);
    auto* info = page->view()->findChild<TeamBaseInfoCell*>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->createrLabel()->text(), "新名字 13800138000");
    // The page of this team lists a single member, the renamed creator.
    ASSERT_EQ(page->teamMemberArray().size(), 1);
    EXPECT_EQ(page->teamMemberArray().first().name, "新名字");
    navigation->popViewController(false);

    // The member lists, the creator's on top; the list of 301 as its creator sees it.
    const auto members = [&](const QString& teamID) {
        auto* members = new TeamMemeberViewController();
        members->setTeamID(teamID);
        members->setIsInTeam(true);
        navigation->pushViewController(members, false);
        EXPECT_TRUE(ui::waitUntil([&] { return members->tableView() != nullptr; }));
        QStringList shown;
        TableView* table = members->tableView();
        for (int s = 0; table && s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
                table->scrollToRowAtIndexPath({s, r}, TableView::ScrollPositionMiddle, false);
                ui::processEvents();
                if (auto* cell =
                        qobject_cast<TeamMemberCell*>(table->cellForRowAtIndexPath({s, r})))
                    shown.append(cell->memberName()->text() + ' ' + cell->inviteFlag()->text());
            }
        navigation->popViewController(false);
        return shown;
    };
    // In 305 the only row is the creator, whose flag is "我" for the signed-in user.
    EXPECT_EQ(members("305"), QStringList{"新名字 我"});
    demoWorld::signIn(20001);
    // With 20001 signed in, the renamed user's row in 301 has an empty flag, which leaves the
    // trailing space. A member that 10001 invited names the inviter by the new name.
    const QStringList crowd = members("301");
    EXPECT_TRUE(crowd.contains("新名字 ")) << crowd.join(", ").toStdString();
    EXPECT_TRUE(crowd.contains("张伟 由新名字邀请")) << crowd.join(", ").toStdString();
}
