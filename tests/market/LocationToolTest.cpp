/*
 * Tests the singleton LocationTool against a fake backend and a fake LocationKit. startLZKLocation
 * takes a fix, reverse-geocodes it through /map/regeo, stores place and city in user defaults and
 * posts LocationResult. It may then ask Frame/judgeLocation about the business circle and post
 * BussinessCycle. The fixture gives every test one Beijing place, a positive judgeLocation reply
 * and a device at kTiananmen; cases override the route, the stored position or flag, or the
 * permission. Failed attempts store a fixed no-location state, and a 300-second timer repeats the
 * fix.
 */
#include <QTimer>
#include <cmath>
#include <numbers>

#include "kits/LocationService.h"
#include "market/JudgeBussinessCycleTool.h"
#include "market/LocationFixtures.h"
#include "market/LocationTool.h"
#include "platform/Singletons.h"

using backend::Request;
using backend::Response;
using fixtures::store;
using fixtures::stored;

namespace {
// Stored coordinates come back as six-decimal strings, so this point is stored as "39.915000" and
// "116.404000".
const GeoCoordinate kTiananmen{39.915000, 116.404000};

// A point `meters` north of `from` on the sphere the distance is measured on.
GeoCoordinate north(const GeoCoordinate& from, double meters) {
    // Divides by the arc length of one degree on a sphere of radius 6371008.8 m, about 111195 m;
    // 1000 m north is thus about 0.008993 degrees of latitude, with longitude unchanged.
    const double degrees = meters / (6371008.8 * std::numbers::pi / 180.0);
    return {from.latitude + degrees, from.longitude};
}

// Keeps the order of the posts, so tests can check which notification came first.
QStringList names(const NotificationRecorder& recorder) {
    QStringList list;
    for (const Notification& n : recorder.posts) list.append(n.name);
    return list;
}
}  // namespace

class LocationToolTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        backend->route("/map/regeo", [](const Request&) {
            return fixtures::place("北京市", "北京市东城区东长安街1号");
        });
        // The first test expects this reply to be stored as IsInBussinessCycle "YES".
        backend->replyEnvelope("Frame/judgeLocation", 0, "", 1);
        kit().setPositionForTesting(kTiananmen);
    }
    static LocationKit& kit() { return LocationKit::shared(); }

    // Starts the service as its callers do and waits for the end of the attempt.
    bool locate(NotificationRecorder& recorder) {
        // Counting from the current total lets one recorder serve several attempts, as in the test
        // that locates twice.
        const int before = recorder.count("LocationResult");
        LocationTool::shareTool()->startLZKLocation();
        return ui::waitUntil([&] { return recorder.count("LocationResult") > before; });
    }
};

TEST_F(LocationToolTest, FirstFixStoresPlaceAndCityThenAsksTheBusinessCircle) {
    fixtures::storeCities(fixtures::demoCities());
    NotificationRecorder recorder({"LocationResult", "BussinessCycle"});
    ASSERT_TRUE(locate(recorder));

    EXPECT_EQ(stored("Latitude"), "39.915000");
    EXPECT_EQ(stored("Longitude"), "116.404000");
    EXPECT_EQ(stored("Address"), "北京市东城区东长安街1号");
    EXPECT_EQ(stored("ShortAddress"), "东长安街1号");
    EXPECT_EQ(stored("CityName"), "北京市");
    EXPECT_EQ(stored("CityID"), "131");
    const auto geocoding = backend->requests("/map/regeo");
    ASSERT_EQ(geocoding.size(), 1);
    // The geocoding query puts longitude before latitude.
    EXPECT_EQ(geocoding[0].query.queryItemValue("location"), "116.404000,39.915000");

    // No flag was stored yet, so the question follows the city code.
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("BussinessCycle") == 1; }));
    // On success LocationResult comes before BussinessCycle; the failure tests expect the opposite
    // order.
    EXPECT_EQ(names(recorder), (QStringList{"LocationResult", "BussinessCycle"}));
    EXPECT_EQ(
        backend->lastApiBody("Frame/judgeLocation"),
        (QJsonObject{{"citycode", 131}, {"longitude", "116.404000"}, {"latitude", "39.915000"}}));
    EXPECT_EQ(stored("IsInBussinessCycle"), "YES");
    EXPECT_FALSE(LocationTool::shareTool()->locService()->isRunning());
}

TEST_F(LocationToolTest, AsksAgainOnlyAfterAMoveOfMoreThan1000MetresOrWithoutAFlag) {
    fixtures::storeCities(fixtures::demoCities());
    struct Case {
        const char* name;
        QString latitude, longitude, flag;
        double metres;
        bool asks;
    } cases[] = {
        {"999 m", "39.915000", "116.404000", "NO", 999.0, false},
        {"1000.5 m", "39.915000", "116.404000", "NO", 1000.5, true},
        {"same place, no flag", "39.915000", "116.404000", "", 0.0, true},
        {"same place, flag YES", "39.915000", "116.404000", "YES", 0.0, false},
        {"after a failed fix", "0", "0", "NO", 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->clearLog();
        store("Latitude", c.latitude);
        store("Longitude", c.longitude);
        if (c.flag.isEmpty())
            UserDefaults::standardUserDefaults().removeObjectForKey("IsInBussinessCycle");
        else
            store("IsInBussinessCycle", c.flag);
        // The move is measured from the stored position, so `north` places the device exactly
        // `metres` away from it.
        const GeoCoordinate from{c.latitude.toDouble(), c.longitude.toDouble()};
        // A stored "0","0" is what a failed fix leaves, so here the device stands at kTiananmen
        // and the question is still expected even with flag NO.
        kit().setPositionForTesting(c.latitude == "0" ? kTiananmen : north(from, c.metres));
        NotificationRecorder recorder({"LocationResult"});
        ASSERT_TRUE(locate(recorder));
        // Lets any pending request finish, so a zero count for the non-asking cases is not read
        // too early.
        ASSERT_TRUE(fixtures::flushRequests(*backend));
        if (c.asks) {
            ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/judgeLocation"); }));
        }
        EXPECT_EQ(backend->apiCount("Frame/judgeLocation"), c.asks ? 1 : 0);
        if (!c.asks) {
            // With no question the stored flag must stay as it was.
            EXPECT_EQ(stored("IsInBussinessCycle"), c.flag);
        }
    }
}

TEST_F(LocationToolTest, FailedAttemptsStoreTheNoLocationStateAndEndWithLocationResult) {
    struct Case {
        const char* name;
        std::function<void(FakeBackend&)> arrange;
        QString latitude;
        bool timer;
    } cases[] = {
        {"permission denied",
         [](FakeBackend&) {
             kit().setAuthorizationStatusForTesting(LocationKit::AuthorizationStatus::Denied);
         },
         "0", false},
        {"no position", [](FakeBackend&) { kit().setPositionForTesting(std::nullopt); }, "0", true},
        {"geocoding fails",
         [](FakeBackend& backend) {
             backend.route("/map/regeo", [](const Request&) {
                 return Response::json({{"status", 1}});
             });
         },
         "39.915000", true},
        {"map service down",
         [](FakeBackend& backend) {
             backend.route("/map/regeo",
                           [](const Request&) { return Response::bytes("", "text/html", 502); });
         },
         "39.915000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh singletons, so no timer or pending state from the previous
        // case leaks in.
        Singletons::resetAll();
        fixtures::storeCities(fixtures::demoCities());
        store("CityID", "131");
        store("IsInBussinessCycle", "YES");
        store("Address", "旧地址");
        kit().setPositionForTesting(kTiananmen);
        // Arranged after the common setup, so each case breaks just one step: permission, position
        // or geocoding.
        c.arrange(*backend);
        NotificationRecorder recorder({"LocationResult", "BussinessCycle"});
        ASSERT_TRUE(locate(recorder));
        EXPECT_EQ(names(recorder), (QStringList{"BussinessCycle", "LocationResult"}));
        EXPECT_EQ(stored("Latitude"), c.latitude);
        // Every failure overwrites the old address and city with the same unknown-area text and
        // city code "0".
        EXPECT_EQ(stored("Address"), "未知区域");
        EXPECT_EQ(stored("ShortAddress"), "未知区域");
        EXPECT_EQ(stored("CityName"), "未知区域");
        EXPECT_EQ(stored("CityID"), "0");
        EXPECT_EQ(stored("IsInBussinessCycle"), "NO");
        // A timer is started for every failure except a refused permission.
        EXPECT_EQ(LocationTool::shareTool()->timer() != nullptr, c.timer);
        ASSERT_TRUE(fixtures::flushRequests(*backend));
        // No business-circle question follows any failed attempt.
        EXPECT_EQ(backend->apiCount("Frame/judgeLocation"), 0);
    }
}

TEST_F(LocationToolTest, PermissionDeniedPostsBothNotificationsAtOnce) {
    // With a refused permission the whole attempt ends inside startLZKLocation, so no waiting is
    // needed before the checks.
    kit().setAuthorizationStatusForTesting(LocationKit::AuthorizationStatus::Denied);
    NotificationRecorder recorder({"LocationResult", "BussinessCycle"});
    LocationTool::shareTool()->startLZKLocation();
    EXPECT_EQ(names(recorder), (QStringList{"BussinessCycle", "LocationResult"}));
    EXPECT_FALSE(LocationTool::isOpenPositioning());
    EXPECT_EQ(LocationTool::shareTool()->timer(), nullptr);
}

TEST_F(LocationToolTest, OnlyARefusedPermissionClosesPositioning) {
    using S = LocationKit::AuthorizationStatus;
    for (S status :
         {S::NotDetermined, S::Restricted, S::AuthorizedAlways, S::AuthorizedWhenInUse}) {
        kit().setAuthorizationStatusForTesting(status);
        // Streamed status helps identify the failing enum value.
        EXPECT_TRUE(LocationTool::isOpenPositioning()) << int(status);
    }
}

TEST_F(LocationToolTest, CityListArrivingLaterSetsTheCodeWithoutASecondLocationResult) {
    // A second Beijing entry with code 132 shows which of two equal names wins.
    QJsonArray twoBeijings = fixtures::demoCities();
    twoBeijings.append(fixtures::city("北京市", "132"));
    // The city list arrives 200 ms late, after the first LocationResult, so that result carries
    // city code "0" and flag "NO".
    Response late = Response::envelope(0, "", twoBeijings);
    late.delayMs = 200;
    backend->reply("Frame/GetCityOrder", late);
    NotificationRecorder recorder({"LocationResult", "BussinessCycle"});
    ASSERT_TRUE(locate(recorder));
    EXPECT_EQ(stored("CityID"), "0");
    EXPECT_EQ(stored("IsInBussinessCycle"), "NO");
    EXPECT_EQ(names(recorder), (QStringList{"BussinessCycle", "LocationResult"}));

    // The late list alone sets the code, asks judgeLocation with 132 and posts a second
    // BussinessCycle.
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("BussinessCycle") == 2; }));
    EXPECT_EQ(stored("CityID"), "132");  // the last of two equal names
    EXPECT_EQ(backend->lastApiBody("Frame/judgeLocation").value("citycode"), 132);
    EXPECT_EQ(stored("IsInBussinessCycle"), "YES");
    // The later city code never causes another LocationResult.
    EXPECT_EQ(recorder.count("LocationResult"), 1);
}

// A fix whose city list is still on its way, then an attempt without a place: the list that
// comes later must not bring back the city of the fix the device has since lost.
TEST_F(LocationToolTest, AnAttemptWithoutAPlaceDropsTheWaitingCityListBlock) {
    Response late = Response::envelope(0, "", fixtures::demoCities());
    late.delayMs = 300;
    backend->reply("Frame/GetCityOrder", late);
    NotificationRecorder recorder({"LocationResult", "BussinessCycle"});
    ASSERT_TRUE(locate(recorder));
    ASSERT_EQ(stored("CityID"), "0");
    // Waiting for the request ensures the late reply is really in flight when the second attempt
    // fails.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/GetCityOrder") == 1; }));

    kit().setPositionForTesting(std::nullopt);
    ASSERT_TRUE(locate(recorder));
    // Letting the delayed reply arrive and its events run proves it was ignored, not merely not
    // yet handled.
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::processEvents();
    EXPECT_EQ(stored("CityID"), "0");
    EXPECT_EQ(stored("CityName"), "未知区域");
    EXPECT_EQ(CityRequestTool::sharedInstance()->getLocalCityArray().size(), 3)
        << "the list itself is kept";
    EXPECT_EQ(backend->apiCount("Frame/judgeLocation"), 0);
}

TEST_F(LocationToolTest, CityNotInTheListStoresCodeZeroAndAsksNothing) {
    fixtures::storeCities(fixtures::demoCities());
    // This city is not in the demo list.
    backend->route("/map/regeo", [](const Request&) { return fixtures::place("拉萨市", "拉萨"); });
    NotificationRecorder recorder({"LocationResult", "BussinessCycle"});
    ASSERT_TRUE(locate(recorder));
    EXPECT_EQ(stored("CityID"), "0");
    EXPECT_EQ(stored("IsInBussinessCycle"), "NO");
    EXPECT_EQ(stored("CityName"), "拉萨市");
    ASSERT_TRUE(fixtures::flushRequests(*backend));
    EXPECT_EQ(backend->apiCount("Frame/judgeLocation"), 0);
    // The list is already stored, so an unknown city causes no new list request.
    EXPECT_EQ(backend->apiCount("Frame/GetCityOrder"), 0);
}

TEST_F(LocationToolTest, ShortAddressFallsBackToDistrictThenCity) {
    fixtures::storeCities(fixtures::demoCities());
    struct Case {
        QString street, number, expected;
    } cases[] = {{"东长安街", "", "东长安街"}, {"", "", "东城区"}};
    for (const Case& c : cases) {
        // The lambda copies the case, because the route outlives this iteration.
        backend->route("/map/regeo", [c](const Request&) {
            return fixtures::place("北京市", "北京市东城区", c.street, c.number);
        });
        NotificationRecorder recorder({"LocationResult"});
        ASSERT_TRUE(locate(recorder));
        EXPECT_EQ(stored("ShortAddress"), c.expected);
    }
}

TEST_F(LocationToolTest, RestartKeepsOneTimerAndTicksEvery300Seconds) {
    fixtures::storeCities(fixtures::demoCities());
    NotificationRecorder recorder({"LocationResult"});
    LocationTool* tool = LocationTool::shareTool();
    tool->startLZKLocation();
    QPointer<QTimer> first = tool->timer();
    // A second start before the first ends replaces the timer; the QPointer shows the old one was
    // deleted.
    LocationTool::shareTool()->startLZKLocation();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("LocationResult") == 1; }));
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(tool->timer(), nullptr);
    EXPECT_TRUE(tool->timer()->isActive());
    // 300 s in milliseconds.
    EXPECT_EQ(tool->timer()->interval(), 300 * 1000);
    ASSERT_TRUE(fixtures::flushRequests(*backend));
    // Two starts in a row still reverse-geocode only once.
    EXPECT_EQ(backend->requests("/map/regeo").size(), 1);

    // The timer's tick takes a new fix.
    kit().setPositionForTesting(north(kTiananmen, 5000));
    // Emitting the timer's own timeout signal stands in for waiting 300 s.
    ASSERT_TRUE(QMetaObject::invokeMethod(tool->timer(), "timeout"));
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("LocationResult") == 2; }));
    // "%f" prints six decimals, the format the tool stores.
    EXPECT_EQ(stored("Latitude"), QString::asprintf("%f", north(kTiananmen, 5000).latitude));

    // The timer goes with the tool.
    QPointer<QTimer> timer = tool->timer();
    // Resetting the tool destroys its timer with it.
    LocationTool::resetForTesting();
    EXPECT_TRUE(timer.isNull());
}
