/*
 * Tests the team member list screen against a scripted back end. Each test queues the answer to
 * the member-list request, opens a configured controller with openMembers, and waits until
 * requests and events have settled. It then checks the table's sections, index titles, cells,
 * footer and navigation. All helpers read the guarded `list` that openMembers sets, so they can
 * only run after it. Section 0 holds the "regUser" creator. When the user is in the team, section
 * 1 holds the filter switch. After that comes one section per entry of aWordArray.
 */
#include <QJsonArray>
#include <QLabel>

#include "TeamFixture.h"
#include "platform/BoundedNetwork.h"
#include "platform/Switch.h"
#include "platform/TableIndexBar.h"
#include "shell/CustomNaviBar.h"
#include "support/PaintedTexts.h"
#include "teams/MethodViewController.h"
#include "teams/TeamMemberCell.h"
#include "teams/TeamMemeberViewController.h"

using backend::Request;
using backend::Response;

namespace {
// Builds one member record in the shape the back end sends. The mobile is "139" followed by userId
// zero-padded to 8 digits, so 20001 gives 13900020001, which the creator's telephone check
// expects. The default invitation text marks an invited member, and an empty one marks a member
// nobody invited.
QJsonObject person(const QString& name, qint64 userId, const QString& invitation = "由李明邀请") {
    return {{"name", name},
            {"userId", userId},
            {"mobile", QString("139%1").arg(userId, 8, 10, QLatin1Char('0'))},
            {"headPortrait", ""},
            {"isInvitation", invitation},
            {"roleName", "成员"}};
}

QJsonObject answer(const QJsonArray& members) {
    // The registered user (20001, no invitation) goes under "regUser" and becomes row (0,0). The
    // members go under "userList" in the given order, which the grouping keeps within each letter.
    return {{"regUser", person("李明", 20001, "")}, {"userList", members}};
}
}  // namespace

// The fixture's backend scripts and logs the replies, and navigation hosts the pushed list. Each
// test opens exactly one list.
class TeamMemeberViewControllerTest : public TeamFixture {
protected:
    // Every setter runs before the push, and the first test expects the request body to carry
    // compId 301, taken from the team id set here. Waiting for requests and then processing events
    // lets the table show the queued answer before the caller looks.
    TeamMemeberViewController* openMembers(bool isInTeam) {
        list = new TeamMemeberViewController();
        list->setTeamID("301");
        list->setTeamName("星火团队");
        list->setInviteCode("INV301");
        list->setIsInTeam(isInTeam);
        navigation->pushViewController(list, false);
        EXPECT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        return list;
    }
    // Scrolls the row to the middle before asking for its cell, so the row is on screen when its
    // cell is requested. The cast yields null for a row whose cell is not a TeamMemberCell, such
    // as the switch row.
    TeamMemberCell* rowAt(int section, int row) {
        list->tableView()->scrollToRowAtIndexPath(IndexPath{section, row},
                                                  TableView::ScrollPositionMiddle, false);
        ui::processEvents();
        return qobject_cast<TeamMemberCell*>(
            list->tableView()->cellForRowAtIndexPath(IndexPath{section, row}));
    }
    // Every row of the table, as it shows them: name per section.
    QList<QStringList> shownNames() {
        // One list of names per section, in table order. A row without a member cell is written as
        // "-", so the switch section reads {"-"}.
        QList<QStringList> sections;
        for (int s = 0; s < list->tableView()->numberOfSections(); ++s) {
            QStringList names;
            for (int r = 0; r < list->tableView()->numberOfRowsInSection(s); ++r)
                if (TeamMemberCell* cell = rowAt(s, r))
                    names.append(cell->memberName()->text());
                else
                    names.append("-");
            sections.append(names);
        }
        return sections;
    }
    // Scrolls row (1,0) into view first, so the switch exists and sits where a tap reaches it. The
    // ASSERTs only end this helper, not the calling test. Because the helper waits for the reload,
    // callers queue its answer beforehand.
    void tapSwitch() {
        rowAt(1, 0);
        ASSERT_NE(list->filterSwitch(), nullptr);
        tapInWindow(list->filterSwitch());
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
    }

    // QPointer reads null once the controller is destroyed, instead of dangling.
    QPointer<TeamMemeberViewController> list;
};

TEST_F(TeamMemeberViewControllerTest, GroupsMembersByInitialWithTheCreatorAndTheUsersOwnRow) {
    // Nine members cover Chinese, lower- and upper-case Latin, empty, digit-first,
    // underscore-first and accented names. Userid 42 is the viewing user's own record.
    backend->replyEnvelope(
        "User/getCompUserList", 0, "",
        answer({person("张伟", 20011), person("alice", 20012), person("Bob", 20013),
                person("", 20014), person("3号", 20015), person("_x", 20016),
                person("阿明", 42, "由李明邀请"), person("安娜", 20017), person("Émile", 20018)}));
    openMembers(true);
    // Index 0 with count 10000 asks for the whole list in one page. isMy 0 asks for everyone, and
    // the switch test expects 1 once it is on.
    EXPECT_EQ(backend->lastApiBody("User/getCompUserList"),
              (QJsonObject{
                  {"userId", 42}, {"compId", 301}, {"index", 0}, {"count", 10000}, {"isMy", 0}}));
    EXPECT_EQ(list->customNavBar()->titleLabel()->text(), "团队成员");
    // "É" (U+00C9) reads as its low byte, which is no index letter.
    EXPECT_EQ(list->aWordArray(), (QStringList{"A", "B", "Z", "#"}));
    EXPECT_EQ(list->sectionIndexTitlesForTableView(list->tableView()), list->aWordArray());
    // Inside a letter the server's order holds.
    EXPECT_EQ(shownNames(), (QList<QStringList>{{"李明"},
                                                {"-"},
                                                {"alice", "阿明", "安娜"},
                                                {"Bob"},
                                                {"张伟"},
                                                {"", "3号", "_x", "Émile"}}));
    // The index leads past the creator and the switch.
    EXPECT_EQ(list->sectionForSectionIndexTitle(list->tableView(), "Z", 2), 4);
    // From the top, row (5,3) (the last "#" name) is off screen, so only the index tap below can
    // bring it into view.
    list->tableView()->setContentOffset(QPointF(0, 0));
    ui::processEvents();
    EXPECT_FALSE(list->tableView()->indexPathsForVisibleRows().contains(IndexPath{5, 3}));
    auto* index = list->tableView()->findChild<TableIndexBar*>();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->titles(), list->aWordArray());
    // Title 3 is "#". Its section is 3 + 2 = 5 because the creator and switch sections come first.
    QTest::mouseClick(index, Qt::LeftButton, Qt::NoModifier, index->titleRect(3).center());
    ui::processEvents();
    EXPECT_TRUE(list->tableView()->indexPathsForVisibleRows().contains(IndexPath{5, 3}));

    // The creator row shows the certification flag, and its telephone derives from userId 20001 as
    // in person.
    TeamMemberCell* creator = rowAt(0, 0);
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(ui::isShown(creator->cerFlag()));
    EXPECT_EQ(creator->telephone()->text(), "13900020001");
    // Row (2,1) is the user's own record (userId 42). It shows "我" in place of its invitation text
    // and has no certification flag, while row (2,0) keeps its invitation.
    TeamMemberCell* own = rowAt(2, 1);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(ui::isShown(own->cerFlag()));
    EXPECT_EQ(own->inviteFlag()->text(), "我");
    EXPECT_EQ(rowAt(2, 0)->inviteFlag()->text(), "由李明邀请");
    // Expected heights: creator row 70, switch row 55, letter header 20.
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 70);
    EXPECT_NEAR(list->tableView()->rectForRowAtIndexPath(IndexPath{1, 0}).height(), 55, 1e-6);
    EXPECT_NEAR(list->tableView()->rectForHeaderInSection(2).height(), 20, 1e-6);
    // The header text is the letter with four leading spaces, and it must appear exactly once.
    EXPECT_EQ(ui::findAllByText<QLabel>(list->tableView(), "    A").size(), 1);
    // A non-empty list must not use the empty-state footer.
    EXPECT_NE(list->tableView()->tableFooterView(), list->footerView());
}

TEST_F(TeamMemeberViewControllerTest, ALongNameIsMeasuredWithinTheScreen) {
    // Forty copies of U+5F20 are wider than any row can show.
    const QString longName = QString(40, QChar(0x5F20));
    backend->replyEnvelope("User/getCompUserList", 0, "", answer({person(longName, 20011)}));
    openMembers(false);
    TeamMemberCell* cell = rowAt(1, 0);
    ASSERT_NE(cell, nullptr);
    // A member's name width is capped at 375 - 210 + 5 = 170. The creator's name, checked next,
    // gets less than 165.
    EXPECT_EQ(cell->nameWidthConstraint(), 375 - 210 + 5);
    TeamMemberCell* creator = rowAt(0, 0);
    EXPECT_LT(creator->nameWidthConstraint(), 375 - 210);
}

// A name of megabytes (a back end took one, as long as the largest answer the app takes) fills
// its row, which paints only what it shows: the start of the name, ended with "…", and no more
// characters than the row has pixels across. The label still holds the whole name.
TEST_F(TeamMemeberViewControllerTest, ANameOfMegabytesPaintsOnlyWhatItsRowShows) {
    // The name is 'w' repeated to 1024 characters short of the cap on answer bytes, leaving room
    // for the rest of the answer.
    const QString hostileName(BoundedNetworkAccessManager::kMaxAnswerBytes - 1024,
                              QLatin1Char('w'));
    backend->replyEnvelope("User/getCompUserList", 0, "", answer({person(hostileName, 20011)}));
    openMembers(false);
    TeamMemberCell* cell = rowAt(1, 0);
    ASSERT_NE(cell, nullptr);
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing the megabyte strings,
    // which EXPECT_EQ would do.
    EXPECT_TRUE(cell->memberName()->text() == hostileName);
    EXPECT_EQ(cell->nameWidthConstraint(), 375 - 210 + 5);

    const QString name = painted::texts(cell->memberName()).join(QString());
    // Each painted character needs at least one pixel, so more characters than the label's width
    // means text beyond what shows was painted.
    EXPECT_LE(name.size(), cell->memberName()->width());
    EXPECT_TRUE(name.endsWith(QChar(0x2026))) << name.right(8).toStdString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("www"))) << name.left(8).toStdString();
    // Everything the whole cell painted, which must also fit its width and still include the
    // member's telephone.
    const QString row = painted::texts(cell).join(QString());
    EXPECT_LE(row.size(), cell->width());
    EXPECT_TRUE(row.contains(QStringLiteral("13900020011")));
}

TEST_F(TeamMemeberViewControllerTest, TheSwitchNarrowsToTheUsersInvitationsAndBack) {
    backend->replyEnvelope("User/getCompUserList", 0, "",
                           answer({person("张伟", 20011), person("王静", 20012)}));
    openMembers(true);
    // Two members, grouped under W and Z, before the switch is tapped.
    ASSERT_EQ(list->aWordArray(), (QStringList{"W", "Z"}));

    // The server refuses an empty narrowed list: no message, the empty state.
    backend->replyEnvelope("User/getCompUserList", 3, "暂无您邀请的成员");
    tapSwitch();
    // The second tap below expects isMy to go back to 0, which shows the switch alternates the
    // filter.
    EXPECT_EQ(backend->lastApiBody("User/getCompUserList").value("isMy"), 1);
    EXPECT_TRUE(ui::toasts().isEmpty());
    EXPECT_TRUE(list->aWordArray().isEmpty());
    // Only the creator and switch sections remain, the letter index is empty, and the empty-state
    // footer with its apology label takes the table footer.
    EXPECT_EQ(list->tableView()->numberOfSections(), 2);
    ASSERT_NE(list->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(list->tableView()->tableFooterView(), list->footerView());
    EXPECT_EQ(ui::findAllByText<QLabel>(list->tableView(), "抱歉，您还没有邀请过成员").size(), 1);
    EXPECT_TRUE(list->filterSwitch()->isOn());

    // Switching back, the answer queued here is what shows, even though it holds just one of the
    // two members.
    backend->replyEnvelope("User/getCompUserList", 0, "", answer({person("王静", 20012)}));
    tapSwitch();
    EXPECT_EQ(backend->lastApiBody("User/getCompUserList").value("isMy"), 0);
    EXPECT_EQ(list->aWordArray(), (QStringList{"W"}));
    EXPECT_FALSE(list->filterSwitch()->isOn());
    EXPECT_NE(list->tableView()->tableFooterView(), list->footerView());
}

TEST_F(TeamMemeberViewControllerTest, AFailedReloadKeepsATableThatMatchesItsGroups) {
    // Four members give the groups C, L, W and Z.
    backend->replyEnvelope("User/getCompUserList", 0, "",
                           answer({person("张伟", 20011), person("王静", 20012),
                                   person("刘洋", 20013), person("陈晨", 20014)}));
    openMembers(true);
    ASSERT_EQ(list->aWordArray(), (QStringList{"C", "L", "W", "Z"}));

    backend->replyEnvelope("User/getCompUserList", 0, "", answer({person("张伟", 20011)}));
    tapSwitch();
    ASSERT_EQ(list->aWordArray(), (QStringList{"Z"}));

    // Back to everybody, refused: a toast, and the list shown stays whole and consistent.
    backend->replyEnvelope("User/getCompUserList", 9, "系统繁忙");
    tapSwitch();
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("系统繁忙"); }));
    // The section count must still equal the letters plus the creator and switch sections, and the
    // last group is still the narrowed one.
    EXPECT_EQ(list->tableView()->numberOfSections(), int(list->aWordArray().size()) + 2);
    EXPECT_EQ(shownNames().last(), (QStringList{"张伟"}));
    // A lost answer changes nothing either.
    backend->reply("User/getCompUserList", Response::bytes("<html>", "text/html"));
    tapSwitch();
    EXPECT_EQ(shownNames().last(), (QStringList{"张伟"}));
}

TEST_F(TeamMemeberViewControllerTest, SomeoneOutsideTheTeamSeesOnlyTheCreatorWithoutInviting) {
    // An empty list opened by someone outside the team.
    backend->replyEnvelope("User/getCompUserList", 0, "", answer({}));
    openMembers(false);
    // Only the creator section remains: no switch row, no addButton in the bar, no empty-state
    // footer and no invite button.
    EXPECT_EQ(list->tableView()->numberOfSections(), 1);
    EXPECT_EQ(list->filterSwitch(), nullptr);
    EXPECT_EQ(list->customNavBar()->findChild<QPushButton*>("addButton"), nullptr);
    EXPECT_NE(list->tableView()->tableFooterView(), list->footerView());
    EXPECT_TRUE(ui::findAllByText<QPushButton>(list->tableView(), "试着邀请一下吧").isEmpty());
}

TEST_F(TeamMemeberViewControllerTest, TheEmptyListAndTheBarOpenTheInvitation) {
    // An empty list opened by a team member, which shows the empty state with its invite button.
    backend->replyEnvelope("User/getCompUserList", 0, "", answer({}));
    openMembers(true);
    QPushButton* tryIt =
        ui::findAllByText<QPushButton>(list->tableView(), "试着邀请一下吧").value(0);
    ASSERT_NE(tryIt, nullptr);
    // Tapping the button must push a MethodViewController carrying the team id, name and invite
    // code that openMembers set.
    tapInWindow(tryIt);
    auto* invite = top<MethodViewController>();
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->teamID(), "301");
    EXPECT_EQ(invite->teamName(), "星火团队");
    EXPECT_EQ(invite->inviteCode(), "INV301");
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    // After returning, the bar's addButton must open the same invitation screen.
    navigation->popViewController(false);
    ui::processEvents();
    tapInWindow(list->customNavBar()->findChild<QPushButton*>("addButton"));
    EXPECT_NE(top<MethodViewController>(), nullptr);
}
