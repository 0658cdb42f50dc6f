/*
 * Renders the team screens. SetUp signs in user 42. openWindow() swaps in a new window of the
 * given size with a bare navigation stack, and show() pushes a screen, waits for its requests and
 * saves; unless told not to, it then pops back to the root. team() builds the team-info payload
 * with optional overrides, page() builds a detail screen, and entry() builds one row of the list
 * and search answers. The tests cover the team page at three widths and in several join states,
 * top and scrolled to the end, the team list, search and covered cities, and screens given the
 * longest names.
 */
#include <QJsonArray>
#include <QTest>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"
#include "teams/CoverCityViewController.h"
#include "teams/SearchViewController.h"
#include "teams/TeamDetailViewController.h"
#include "teams/TeamListViewController.h"
#include "teams/TeamMemeberViewController.h"

class TeamsGalleryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UserDefaults::standardUserDefaults().setObject("42", "userID");
    }
    // The previous window is deleted first; on the first call it is null and the delete does
    // nothing.
    void openWindow(const QSize& size) {
        delete window;
        window = makeWindow(size);
        nav = new NavigationController(new ViewController());
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
    }
    // With pop false the screen stays for further steps, and the caller pops it itself.
    void show(ViewController* screen, const QString& name, bool pop = true) {
        nav->pushViewController(screen, false);
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, name).isEmpty());
        if (pop) nav->popToRootViewController(false);
    }
    // Offset is content height minus view height, clamped at 0; e.g. 1200 content in a 667 view
    // gives 533, and shorter content stays at 0.
    static void scrollToEnd(TableView* table) {
        table->setContentOffset(
            QPointF(0, qMax<qreal>(0, table->contentSize().height() - table->height())));
    }
    // Overrides replace keys of the same name; e.g. {"joinType", 3} replaces 1. Percents mix
    // numbers with the string "12.5".
    static QJsonObject team(const QJsonObject& extra = {}) {
        QJsonObject t{
            {"compName", "星火团队"},
            {"userName", "李明"},
            {"userPhone", "13912345678"},
            {"createTime", "2016-08-12 09:30:00"},
            {"inviteCode", "INV301"},
            {"type", "13"},
            {"userCount", 36},
            {"goodatList", QJsonArray{QJsonObject{{"title", "地推"}, {"percent", 45}},
                                      QJsonObject{{"title", "扫码"}, {"percent", 30}},
                                      QJsonObject{{"title", "问卷"}, {"percent", "12.5"}},
                                      QJsonObject{{"title", "派单"}, {"percent", 5}}}},
            {"joinType", 1},
            {"insideType", 0},
            {"userList", QJsonArray{QJsonObject{{"name", "李明"}}, QJsonObject{{"name", "张伟"}},
                                    QJsonObject{{"name", "王静"}}, QJsonObject{{"name", "刘洋"}},
                                    QJsonObject{{"name", "陈晨"}}, QJsonObject{{"name", "杨帆"}}}},
            {"cityList", QJsonArray{"上海市", "杭州市", "苏州市", "南京市", "宁波市"}},
            {"totle", 128},
            {"sucCount", 97}};
        for (auto it = extra.begin(); it != extra.end(); ++it) t.insert(it.key(), it.value());
        return t;
    }
    // member sets whether the user is in the team; fromOrder sets the order-detail flag.
    TeamDetailViewController* page(bool member, bool fromOrder = false) {
        auto* p = new TeamDetailViewController();
        p->setTeamName("星火团队");
        p->setTeamID("301");
        p->setIsInTeam(member);
        p->setIsFromOrderDetail(fromOrder);
        return p;
    }
    static QJsonObject entry(int id, const QString& name, const QString& type) {
        return {{"compId", id},       {"compName", name},           {"headPortrait", ""},
                {"userName", "李明"}, {"userPhone", "13912345678"}, {"type", type}};
    }
    Window* window = nullptr;
    NavigationController* nav = nullptr;
};

TEST_F(TeamsGalleryTest, TeamPageInItsStates) {
    for (const QSize size : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
        openWindow(size);
        const QString suffix = QString("_%1").arg(size.width());
        // A fresh reply is queued before each screen that loads the team info.
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
        show(page(true), "teams_page_member" + suffix);
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team());
        auto* scrolled = page(true);
        show(scrolled, "teams_page_member_footer" + suffix, false);
        scrollToEnd(scrolled->tableView());
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, "teams_page_member_footer" + suffix).isEmpty());
        nav->popToRootViewController(false);
    }
    openWindow(QSize(375, 667));
    // One non-member case: saved name, overrides for team() and the order-detail flag.
    struct State {
        const char* name;
        QJsonObject extra;
        bool fromOrder;
    } states[] = {
        {"teams_page_join_anyone", {{"joinType", 1}}, false},
        {"teams_page_invited_only", {{"joinType", 3}, {"type", "1"}}, false},
        {"teams_page_applied", {{"insideType", 2}}, false},
        {"teams_page_from_task",
         {{"compName", "一个名字很长很长很长很长很长很长的推广团队"},
          {"cityList", QJsonArray()},
          {"goodatList", QJsonArray()},
          {"userList", QJsonArray()},
          {"totle", 0}},
         true},
    };
    // Each state is saved at the top by show() and again scrolled to the end with "_footer".
    for (const State& s : states) {
        backend->replyEnvelope("Comp/getCompInfo", 0, "", team(s.extra));
        auto* p = page(false, s.fromOrder);
        show(p, s.name, false);
        scrollToEnd(p->tableView());
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, QString(s.name) + "_footer").isEmpty());
        nav->popToRootViewController(false);
    }
}

TEST_F(TeamsGalleryTest, MyTeamsSearchAndCoveredCities) {
    openWindow(QSize(375, 667));
    backend->replyEnvelope("Comp/getCompList", 0, "",
                           QJsonArray{entry(301, "星火团队", "13"), entry(302, "蓝海推广", "1"),
                                      entry(305, "演示推广团队", "3")});
    auto* list = new TeamListViewController();
    show(list, "teams_my_teams", false);
    // Waits until the search screen's view reaches y=0; the result of this wait is not asserted.
    list->searchTeam();
    ui::waitUntil(
        [&] { return list->searchController() && list->searchController()->view()->y() == 0; });
    EXPECT_FALSE(saveToGallery(window, "teams_search_empty").isEmpty());
    backend->replyEnvelope("Comp/searchComp", 0, "",
                           QJsonArray{entry(301, "星火团队", "13"), entry(304, "城市先锋", "3")});
    SearchViewController* search = list->searchController();
    // Return submits the search; the wait ends when exactly the two queued entries are in the
    // list.
    ui::type(search->searchBar(), "13912345678");
    QTest::keyClick(search->searchBar(), Qt::Key_Return);
    ASSERT_TRUE(ui::waitUntil([&] { return search->dataArray().size() == 2; }));
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "teams_search_results").isEmpty());
    nav->popToRootViewController(false);

    auto* cities = new CoverCityViewController();
    QStringList names;
    // fromUtf8 because the literals are UTF-8 bytes.
    for (const char* n : {"上海市", "杭州市", "苏州市", "南京市", "宁波市", "无锡市", "常州市"})
        names << QString::fromUtf8(n);
    cities->setCoverCities(names);
    show(cities, "teams_covered_cities");
}

// The team screens where a member's name is as long as the back end takes one (thirty wide
// characters): each name that does not fit its line ends with "…".
TEST_F(TeamsGalleryTest, TheLongestNames) {
    // Two characters repeated 15 times make a 30-character name.
    const QString longest = QStringLiteral("欧阳").repeated(15);
    openWindow(QSize(375, 667));
    QJsonObject creator = entry(301, "星火团队", "13");
    creator.insert("userName", longest);
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{creator});
    auto* list = new TeamListViewController();
    show(list, "teams_my_teams_longest_name", false);
    list->searchTeam();
    // As above, the shot proceeds even if the search screen never settles at y=0.
    ui::waitUntil(
        [&] { return list->searchController() && list->searchController()->view()->y() == 0; });
    backend->replyEnvelope("Comp/searchComp", 0, "", QJsonArray{creator});
    SearchViewController* search = list->searchController();
    ui::type(search->searchBar(), "13912345678");
    QTest::keyClick(search->searchBar(), Qt::Key_Return);
    ASSERT_TRUE(ui::waitUntil([&] { return search->dataArray().size() == 1; }));
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "teams_search_results_longest_name").isEmpty());
    nav->popToRootViewController(false);

    // The creator's name and the first member's name are both the longest one.
    backend->replyEnvelope(
        "Comp/getCompInfo", 0, "",
        team({{"userName", longest},
              {"userList", QJsonArray{QJsonObject{{"name", longest}}, QJsonObject{{"name", "张伟"}},
                                      QJsonObject{{"name", "欧阳明月"}}}}}));
    show(page(true), "teams_page_longest_name");
    // The mobile is "139" plus the user id padded to 8 digits, e.g. 20001 gives 13900020001.
    const auto person = [](const QString& name, qint64 userId) {
        return QJsonObject{{"name", name},
                           {"userId", userId},
                           {"mobile", QString("139%1").arg(userId, 8, 10, QLatin1Char('0'))},
                           {"headPortrait", ""},
                           {"isInvitation", "由李明邀请"},
                           {"roleName", "成员"}};
    };
    // The same long-named person is both the registered user and the first row of the list.
    backend->replyEnvelope(
        "User/getCompUserList", 0, "",
        QJsonObject{{"regUser", person(longest, 20001)},
                    {"userList", QJsonArray{person(longest, 20001), person("张伟", 20002)}}});
    auto* members = new TeamMemeberViewController();
    members->setTeamID("301");
    members->setTeamName("星火团队");
    members->setIsInTeam(true);
    show(members, "teams_members_longest_name");
}
