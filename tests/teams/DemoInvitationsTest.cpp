/*
 * Checks the team contact screen and the member list against the dev back end's demo world, signed
 * in as member 10001. SetUp routes the fixture's back end to devServer and points the contacts
 * variable at the demo address book, and TearDown unsets it so later tests do not read that book.
 * openContacts() pushes the contact screen for team 301. flagOf() walks that screen's table row by
 * row to read the state label shown for a named person.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

#include "TeamFixture.h"
#include "support/DemoWorld.h"
#include "teams/MobileViewController.h"
#include "teams/PeopleCell.h"
#include "teams/TeamMemberCell.h"
#include "teams/TeamMemeberViewController.h"

using backend::Request;

// The member list and the address-book invitation against the dev back end's demo team 星火团队
// (301), with the demo address book that the hand walk (docs/walking-by-hand.md) uses.
class DemoInvitationsTest : public TeamFixture {
protected:
    void SetUp() override {
        TeamFixture::SetUp();
        demoWorld::serve(devServer, *backend, homePath());
        demoWorld::signIn(10001);
        qputenv("VANTIRO_CONTACTS", VANTIRO_DEMO_CONTACTS);
    }
    void TearDown() override {
        qunsetenv("VANTIRO_CONTACTS");
        TeamFixture::TearDown();
    }
    MobileViewController* openContacts() {
        auto* contacts = new MobileViewController();
        contacts->setTeamID("301");
        navigation->pushViewController(contacts, false);
        return contacts;
    }
    // Each row is scrolled into view before its cell is read; a null cell or one that is not a
    // PeopleCell is passed over. An empty string comes back when no row shows the name, which
    // makes the caller's expectation fail.
    static QString flagOf(MobileViewController* contacts, const QString& name) {
        TableView* table = contacts->listTable();
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
                table->scrollToRowAtIndexPath(IndexPath{s, r}, TableView::ScrollPositionMiddle,
                                              false);
                ui::processEvents();
                auto* cell =
                    qobject_cast<PeopleCell*>(table->cellForRowAtIndexPath(IndexPath{s, r}));
                if (cell && cell->nameLabel()->text() == name) return cell->flagLabel()->text();
            }
        return QString();
    }

    backend::Server devServer;
};

TEST_F(DemoInvitationsTest, AMemberSeesTheStatesOfTheDemoBook) {
    MobileViewController* contacts = openContacts();
    ASSERT_TRUE(ui::waitUntil([&] { return contacts->listTable() != nullptr; }));
    // A name that starts with a digit is filed under "#", after the letters.
    EXPECT_EQ(contacts->keys(), (QStringList{"A", "W", "Z", "#"}));
    EXPECT_EQ(flagOf(contacts, "张伟"), "已加入");
    EXPECT_EQ(flagOf(contacts, "王静"), "已加入");
    EXPECT_EQ(flagOf(contacts, "Alice"), "等待确认");
    EXPECT_EQ(flagOf(contacts, "赵六"), "短信邀请>");
    EXPECT_EQ(flagOf(contacts, "8号"), "短信邀请>");
    // Look-ups answer numbers and states, nothing about the people.
    const Request check = backend->apiRequests("Comp/GetInvitersFromContacts").value(0);
    const QJsonArray states =
        QJsonDocument::fromJson(devServer.answer(check).body).object().value("retObj").toArray();
    ASSERT_FALSE(states.isEmpty());
    for (const QJsonValue& state : states)
        EXPECT_EQ(state.toObject().keys(), (QStringList{"inviteState", "mobile"}));
}

TEST_F(DemoInvitationsTest, SomeoneOutsideTheTeamLearnsNothingAboutTheBook) {
    demoWorld::signIn(20002);
    MobileViewController* contacts = openContacts();
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("您不是该团队成员"); }));
    // Waiting for every request to end means the null table reflects the refusal, not a load still
    // in flight.
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(contacts->listTable(), nullptr);
}

TEST_F(DemoInvitationsTest, TheFilterShowsTheMembersTheUserInvited) {
    auto* list = new TeamMemeberViewController();
    list->setTeamID("301");
    list->setIsInTeam(true);
    navigation->pushViewController(list, false);
    ASSERT_TRUE(ui::waitUntil([&] { return list->tableView() != nullptr; }));
    EXPECT_EQ(list->teamCreaterModel().name, "李明");
    EXPECT_EQ(list->aWordArray(), (QStringList{"C", "L", "W", "Y", "Z"}));
    // changIsMy(true) keeps only the members the signed-in user invited, so the index shrinks from
    // five letters to two.
    list->changIsMy(true);
    ASSERT_TRUE(ui::waitUntil([&] { return list->aWordArray() == QStringList{"W", "Z"}; }));
    list->tableView()->scrollToRowAtIndexPath(IndexPath{2, 0}, TableView::ScrollPositionMiddle,
                                              false);
    ui::processEvents();
    auto* cell =
        qobject_cast<TeamMemberCell*>(list->tableView()->cellForRowAtIndexPath(IndexPath{2, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->memberName()->text(), "王静");
    EXPECT_EQ(cell->inviteFlag()->text(), "我邀请的");
}
