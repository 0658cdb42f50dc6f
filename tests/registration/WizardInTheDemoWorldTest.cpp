/*
 * Walks the registration wizard by taps while requests go to the development server's demo world,
 * then reads the results back through the app's own screens and a direct request to that server.
 * SetUp signs in a fixed demo user and sends pictures to a test storage. chooseRole opens the role
 * choice and taps a card, reach waits for each next step, and tapNamed ticks cities by their
 * names. One test follows the individual's work cities into the profile; the other follows a team
 * creator's service region into the new team's page.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

#include "account/MyViewController.h"
#include "account/UserInfoViewController.h"
#include "app/ScreenRegistry.h"
#include "platform/UserDefaults.h"
#include "registration/AgeViewController.h"
#include "registration/BusinessViewController.h"
#include "registration/ChoseRegionViewController.h"
#include "registration/HeadIconViewController.h"
#include "registration/IdentityView.h"
#include "registration/InviteMethodViewController.h"
#include "registration/JobTimeViewController.h"
#include "registration/PersonNameViewController.h"
#include "registration/RoleChooseViewController.h"
#include "registration/SelectRegionViewController.h"
#include "registration/SexViewController.h"
#include "registration/TeamIconViewController.h"
#include "registration/TeamNameViewController.h"
#include "registration/WizardSupport.h"
#include "registration/WizardTestData.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/DemoWorld.h"
#include "support/FakeStorage.h"
#include "teams/AreaCell.h"
#include "teams/InviteWayViewController.h"
#include "teams/TeamDetailViewController.h"

// The wizard walked by taps against the dev back end's demo world, as the demo user who has
// just chosen a role: what the screens send is what the profile and the team then show.
class WizardInTheDemoWorldTest : public WizardTest {
protected:
    // The demo user signed in; its id goes into the direct profile request and picks its session
    // cookie.
    static constexpr qint64 kUser = 10001;

    void SetUp() override {
        WizardTest::SetUp();
        ScreenRegistry::registerScreens();
        // The pictures go to a storage of the test; everything else to the demo world.
        storage = std::make_unique<FakeStorage>(*backend);
        demoWorld::serve(devServer, *backend, homePath());
        demoWorld::signIn(kUser);
        UserDefaults::standardUserDefaults().setObject("13800138000", "userAccount");
        // Each test starts with the role "NO" stored, as before any save.
        UserDefaults::standardUserDefaults().setObject("NO", "type");
    }

    // The role choice as the root of a new window, as after signing in without a role.
    void chooseRole(QWidget* (IdentityView::*card)() const) {
        // card points to one of IdentityView's card getters, so a test picks the role by naming
        // the getter; a new window is built on every call, which lets the team test call this once
        // per case.
        makeWizardWindow();
        choice = new RoleChooseViewController();
        window->setRootViewController(new NavigationController(choice));
        ui::processEvents();
        regtest::tapInWindow((choice->identityView()->*card)());
    }

    // The wizard's top screen once it is a T (and the step's requests have ended).
    template <class T>
    T* reach() {
        T* step = nullptr;
        // Polls the navigation the role choice presents; while choice is null or nothing is
        // presented it keeps waiting, and on timeout the failure names the class expected.
        EXPECT_TRUE(ui::waitUntil([&] {
            auto* navigation = qobject_cast<NavigationController*>(
                choice ? choice->presentedViewController() : nullptr);
            step = navigation ? qobject_cast<T*>(navigation->topViewController()) : nullptr;
            return step != nullptr;
        })) << T::staticMetaObject.className();
        // Waiting for requests after the screen appears lets its data loads finish before the
        // caller taps.
        ui::waitForRequestsToFinish();
        return step;
    }
    // The steps every branch begins with: name, sex, birth date and head picture.
    void answerThePersonalSteps(const QString& name) {
        // Types the name and then takes sex card 1001. It goes on from the age and head picture
        // steps without changing them.
        typeAndGoOn(reach<PersonNameViewController>(), name);
        regtest::tapInWindow(
            reach<SexViewController>()->view()->findChild<QWidget*>("choiceCard1001"));
        regtest::tapInWindow(reach<AgeViewController>()->nextButton());
        regtest::tapInWindow(reach<HeadIconViewController>()->nextButton());
        BusinessViewController* business = reach<BusinessViewController>();
        ASSERT_NE(business, nullptr);
        // The skill list loads after the screen appears, so the first row is tapped only once it
        // has come.
        ASSERT_TRUE(ui::waitUntil([&] { return !business->businessArray().isEmpty(); }));
        tapRow(business->tableView(), 0, 0);
        regtest::tapInWindow(business->nextButton());
    }
    // Taps, in a city list, the row of the name in the first section that has one (after
    // the lists have come).
    template <class Screen>
    void tapNamed(Screen* screen, const QString& name) {
        // ASSERTs here return only from this helper, so the calling test goes on to its own checks
        // after a failure.
        ASSERT_NE(screen, nullptr);
        // More than two sections must be in before searching, so the rows past the first two
        // sections exist.
        ASSERT_TRUE(ui::waitUntil([&] { return screen->dataSourceArray().size() > 2; }));
        const auto& sections = screen->dataSourceArray();
        // Sections are searched in order, so a city also shown in an earlier section is tapped
        // there and not in its province.
        for (int section = 0; section < sections.size(); ++section)
            for (int row = 0; row < sections[section].province.size(); ++row)
                if (sections[section].province[row]->name == name) {
                    tapRow(screen->tableView(), section, row);
                    // Checked right after the tap, so a row that ignores it fails here with its
                    // name.
                    ASSERT_TRUE(sections[section].province[row]->isSelected) << name.toStdString();
                    return;
                }
        FAIL() << "no row " << name.toStdString();
    }

    // Answers the demo world's requests and can also be asked directly, as the first test does to
    // read the saved profile.
    backend::Server devServer;
    std::unique_ptr<FakeStorage> storage;
    // A QPointer, so reach sees null once the role choice is gone.
    QPointer<RoleChooseViewController> choice;
};

// The work-city step sends the map-service codes of the cities ticked; the profile's
// "可接单地点" has those cities.
TEST_F(WizardInTheDemoWorldTest, TheWorkCitiesTickedAreTheProfilesPlacesToTakeOrders) {
    chooseRole(&IdentityView::personView);
    answerThePersonalSteps("张三");
    // Work-time card 1002, then 北京市 and 广州市; the save must carry their codes 131 and 257 in tap
    // order.
    regtest::tapInWindow(
        reach<JobTimeViewController>()->view()->findChild<QWidget*>("choiceCard1002"));
    ChoseRegionViewController* cities = reach<ChoseRegionViewController>();
    tapNamed(cities, "北京市");
    tapNamed(cities, "广州市");
    regtest::tapInWindow(cities->submitButton());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
    EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo").value("cityList"), "131,257");

    // "我的", then the head picture: the profile.
    auto* tabs = qobject_cast<VTTabbarController*>(window->rootViewController());
    // The third tab button and the stack behind it.
    ui::tapOnWindow(tabs->myView()->buttons().value(2));
    auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
    ASSERT_NE(stack, nullptr);
    auto* my = qobject_cast<MyViewController*>(stack->topViewController());
    ASSERT_NE(my, nullptr);
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::tapOnWindow(my->userIcon());
    UserInfoViewController* profile = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        profile = qobject_cast<UserInfoViewController*>(stack->topViewController());
        return profile != nullptr;
    }));
    // Waits for a second GetDetailUsrMsg request and for all requests to end, so the rows hold the
    // saved answers.
    ASSERT_TRUE(ui::waitUntil([&] {
        return backend->apiCount("User/GetDetailUsrMsg") >= 2 && ui::waitForRequestsToFinish();
    }));
    ui::processEvents();
    // Only visible cells are read, so the place row must be on screen without scrolling.
    const QList<QPair<QString, QString>> rows = [&] {
        QList<QPair<QString, QString>> shown;
        for (TableCell* cell : profile->infoList()->visibleCells())
            shown.append({cell->textLabel()->text(), cell->detailTextLabel()->text()});
        return shown;
    }();
    const auto places = std::find_if(rows.begin(), rows.end(),
                                     [](const auto& row) { return row.first == "可接单地点"; });
    ASSERT_NE(places, rows.end());
    // 未填写 would mean the profile found no places.
    EXPECT_NE(places->second, "未填写");
    // Reads the profile straight from the server with the demo user's session cookie, so what was
    // kept is checked apart from what the screen shows.
    const QJsonObject kept = [&] {
        backend::Request request =
            demoWorld::jsonPost("/API/User/GetDetailUsrMsg", {{"userId", kUser}});
        request.headers.append({"Cookie", demoWorld::sessionCookie(kUser)});
        return QJsonDocument::fromJson(devServer.answer(request).body).object();
    }();
    // The kept places pair each sent code with its city name, in tap order.
    EXPECT_EQ(kept.value("retObj").toObject().value("userJdAddress").toArray(),
              (QJsonArray{QJsonObject{{"cityCode", 131}, {"cityName", "北京市"}},
                          QJsonObject{{"cityCode", 257}, {"cityName", "广州市"}}}));
}

// The service region a team creator ticks is the new team's: the whole country, or
// provinces without cities, as the team's page shows them.
TEST_F(WizardInTheDemoWorldTest, TheServiceRegionTickedIsTheNewTeamsArea) {
    // Each case names the rows tapped, in tap order, and the cityList the save must carry; the ids
    // keep that order, so 香港 then 台湾 gives "33,32".
    const struct Case {
        const char* name;
        QStringList ticked;
        const char* sent;
    } cases[] = {
        {"the whole country", {"全国"}, "0"},
        {"provinces without cities", {"香港特别行政区", "台湾省"}, "33,32"},
        {"a city and a province without cities", {"上海市", "香港特别行政区"}, "2,33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes lastApiBody refer to this case's save only.
        backend->clearLog();
        chooseRole(&IdentityView::teamView);
        typeAndGoOn(reach<PersonNameViewController>(), "李队长");
        regtest::tapInWindow(
            reach<SexViewController>()->view()->findChild<QWidget*>("choiceCard1001"));
        regtest::tapInWindow(reach<AgeViewController>()->nextButton());
        regtest::tapInWindow(reach<HeadIconViewController>()->nextButton());
        typeAndGoOn(reach<TeamNameViewController>(), "先锋小队");
        TeamIconViewController* teamIcon = reach<TeamIconViewController>();
        wizardtest::pickAlbumPictureAndGoOn(teamIcon);
        BusinessViewController* business = reach<BusinessViewController>();
        ASSERT_TRUE(ui::waitUntil([&] { return !business->businessArray().isEmpty(); }));
        tapRow(business->tableView(), 0, 0);
        regtest::tapInWindow(business->nextButton());
        SelectRegionViewController* regions = reach<SelectRegionViewController>();
        for (const QString& name : c.ticked) tapNamed(regions, name);
        regtest::tapInWindow(regions->submitButton());
        // The final save has gone out by the time the invitation shows, so its body is checked
        // there.
        InviteMethodViewController* method = reach<InviteMethodViewController>();
        ASSERT_NE(method, nullptr);
        tapRow(method->tableView(), 0, 1);
        InviteWayViewController* invitation = reach<InviteWayViewController>();
        ASSERT_NE(invitation, nullptr);
        EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo").value("cityList"), c.sent);

        // The new team's page.
        auto* page = new TeamDetailViewController();
        // The team page is pushed over the invitation with the new team's id; its footer button
        // appearing is what the test waits for before reading rows.
        page->setTeamID(invitation->teamId());
        invitation->navigationController()->pushViewController(page, false);
        ASSERT_TRUE(ui::waitUntil([&] { return page->footerButton() != nullptr; }));
        // The area row is section 4; it is scrolled to the middle so a cell exists for it.
        const IndexPath areaRow{4, 0};
        page->tableView()->scrollToRowAtIndexPath(areaRow, TableView::ScrollPositionMiddle, false);
        ui::processEvents();
        auto* areas = qobject_cast<AreaCell*>(page->tableView()->cellForRowAtIndexPath(areaRow));
        ASSERT_NE(areas, nullptr);
        // The page lists the ticked names in tap order, each on exactly one label, and never shows
        // the 暂未设置 placeholder.
        EXPECT_EQ(areas->areaArray(), c.ticked);
        for (const QString& name : c.ticked)
            EXPECT_EQ(ui::findAllByText<QLabel>(areas, name).size(), 1) << name.toStdString();
        EXPECT_TRUE(ui::findAllByText<QLabel>(areas, "暂未设置").isEmpty());
        // Drops the application's delegate and the fixture's own before the next case opens a new
        // window.
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}
