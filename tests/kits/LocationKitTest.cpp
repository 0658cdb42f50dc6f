/*
 * Tests the location kit: distances between coordinates, positions read from the VANTIRO_LOCATION
 * environment variable and reported through LocationService signals, start and stop behaviour, and
 * reverse geocoding. The geocoding checks run against routed answers from the test backend and
 * against a RawAnswerServer that never finishes its answer. locateOnce makes a service, connects
 * both outcome signals to one Report, starts it and waits for the first report. LocationKit is
 * shared across the process, so tests reset it or set its position before use.
 */
#include <QJsonObject>

#include "kits/GeoCodeSearch.h"
#include "kits/LocationKit.h"
#include "kits/LocationService.h"
#include "platform/BoundedNetwork.h"
#include "support/AppTest.h"
#include "support/RawAnswerServer.h"

using backend::Request;
using backend::Response;

namespace {
// Sets an environment variable for the life of the guard.
struct EnvGuard {
    // The variable is set on construction and unset on destruction, not restored to any earlier
    // value; name must outlive the guard, as the string literals used here do.
    EnvGuard(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
    ~EnvGuard() { qunsetenv(name); }
    const char* name;
};

// count goes up on success and on failure alike, so a caller can check that exactly one outcome
// was reported.
struct Report {
    std::optional<GeoCoordinate> position;
    QString error;
    int count = 0;
};

Report locateOnce() {
    LocationService service;
    Report report;
    QObject::connect(&service, &LocationService::didUpdateUserLocation,
                     [&](const GeoCoordinate& c) {
                         report.position = c;
                         ++report.count;
                     });
    QObject::connect(&service, &LocationService::didFailToLocateUserWithError,
                     [&](const QString& e) {
                         report.error = e;
                         ++report.count;
                     });
    service.startUserLocationService();
    // The wait's result is not checked here; if nothing arrives, count stays 0 and the caller's
    // count check fails.
    ui::waitUntil([&] { return report.count > 0; });
    return report;
}
}  // namespace

class LocationKitTest : public AppTest {};

TEST_F(LocationKitTest, DistanceInMetres) {
    const GeoCoordinate beijing{39.9042, 116.4074}, shanghai{31.2304, 121.4737};
    // One degree of latitude at the equator is 6371000 × π / 180 ≈ 111195 metres, which pins the
    // Earth radius in use.
    EXPECT_NEAR(geoDistance::metersBetween(beijing, shanghai), 1067000, 5000);
    EXPECT_NEAR(geoDistance::metersBetween({0, 0}, {1, 0}), 111195, 10);
    EXPECT_DOUBLE_EQ(geoDistance::metersBetween(beijing, beijing), 0.0);
    // 179.9 and -179.9 are 0.2 degrees apart across the date line, so 0.2 × 111195 ≈ 22239 metres,
    // not 359.8 degrees' worth.
    EXPECT_NEAR(geoDistance::metersBetween({0, 179.9}, {0, -179.9}), 22239, 10);
}

TEST_F(LocationKitTest, PositionComesFromTheSetting) {
    // Only "latitude, longitude" parses. The text "denied" changes the authorization status, while
    // an empty value, latitude 91, a semicolon separator or non-numbers give a failure and stay
    // authorized. Every case reports exactly once.
    struct Case {
        QByteArray setting;
        bool located;
        LocationKit::AuthorizationStatus status;
    } cases[] = {
        {"39.915, 116.404", true, LocationKit::AuthorizationStatus::AuthorizedWhenInUse},
        {"denied", false, LocationKit::AuthorizationStatus::Denied},
        {"", false, LocationKit::AuthorizationStatus::AuthorizedWhenInUse},
        {"91,10", false, LocationKit::AuthorizationStatus::AuthorizedWhenInUse},
        {"39.9;116.4", false, LocationKit::AuthorizationStatus::AuthorizedWhenInUse},
        {"abc,def", false, LocationKit::AuthorizationStatus::AuthorizedWhenInUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        // The shared kit is reset so that a Denied status from one case does not carry into the
        // next.
        LocationKit::resetForTesting();
        EnvGuard env("VANTIRO_LOCATION", c.setting);
        const Report report = locateOnce();
        EXPECT_EQ(report.count, 1);
        EXPECT_EQ(report.position.has_value(), c.located);
        if (c.located) {
            EXPECT_DOUBLE_EQ(report.position->latitude, 39.915);
            EXPECT_DOUBLE_EQ(report.position->longitude, 116.404);
        }
        EXPECT_EQ(LocationKit::shared().authorizationStatus(), c.status);
    }
}

TEST_F(LocationKitTest, AStoppedServiceReportsNothing) {
    // Two starts and a stop, then event processing, must report nothing, so stopping drops a
    // pending report. Two starts after that must report exactly once.
    LocationKit::shared().setPositionForTesting(GeoCoordinate{1, 2});
    LocationService service;
    int reports = 0;
    QObject::connect(&service, &LocationService::didUpdateUserLocation, [&] { ++reports; });
    service.startUserLocationService();
    service.startUserLocationService();
    service.stopUserLocationService();
    ui::processEvents();
    EXPECT_EQ(reports, 0);
    service.startUserLocationService();
    service.startUserLocationService();
    ASSERT_TRUE(ui::waitUntil([&] { return reports > 0; }));
    // Extra event processing lets any second queued report arrive before the count is checked.
    ui::processEvents();
    EXPECT_EQ(reports, 1);
}

TEST_F(LocationKitTest, ReverseGeocodingReadsTheMapService) {
    // A city is taken from result. A street given as a number leaves streetName empty, status 1
    // means not found, and a textual status, a non-object result, an array or an empty body are
    // bad answers. HTTP 500 counts as a network error.
    struct Case {
        const char* name;
        Response answer;
        int error;
        QString city;
    } cases[] = {
        {"found",
         Response::json({{"status", 0},
                         {"result", QJsonObject{{"formatted_address", "北京市东城区"},
                                                {"city", "北京市"},
                                                {"street", 5},
                                                {"citycode", "131"}}}}),
         GeoCodeSearch::NoError, "北京市"},
        {"nothing known", Response::json({{"status", 1}}), GeoCodeSearch::ResultNotFound, ""},
        {"status as text", Response::json({{"status", "0"}}), GeoCodeSearch::BadAnswer, ""},
        {"result not an object", Response::json({{"status", 0}, {"result", "x"}}),
         GeoCodeSearch::BadAnswer, ""},
        {"array", Response::bytes("[]", "application/json"), GeoCodeSearch::BadAnswer, ""},
        {"empty", Response::bytes("", "application/json"), GeoCodeSearch::BadAnswer, ""},
        {"server error", Response::bytes("", "text/plain", 500), GeoCodeSearch::NetworkError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The route captures c by reference, which stays valid for the whole iteration in which
        // the lookup runs.
        backend->route("/map/regeo", [&c](const Request&) { return c.answer; });
        GeoCodeSearch search;
        std::optional<std::pair<ReverseGeoCodeResult, int>> got;
        QObject::connect(&search, &GeoCodeSearch::onGetReverseGeoCodeResult,
                         [&](const ReverseGeoCodeResult& r, int e) {
                             got = {r, e};
                         });
        ASSERT_TRUE(search.reverseGeoCode({39.9, 116.4}));
        // A second lookup while the first is in flight is refused, so one search runs one lookup
        // at a time.
        EXPECT_FALSE(search.reverseGeoCode({39.9, 116.4}));
        ASSERT_TRUE(ui::waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->second, c.error);
        EXPECT_EQ(got->first.city, c.city);
        EXPECT_EQ(got->first.streetName, "");
        // The location query puts longitude before latitude with six decimals: {39.9, 116.4}
        // becomes "116.400000,39.900000".
        EXPECT_EQ(backend->requests("/map/regeo").last().query.queryItemValue("location"),
                  "116.400000,39.900000");
    }
}

// A map answer is held to the app's bounds: a stream without end is cut off soon after its
// bound, and one that drips ends at the overall deadline; the search is free again after
// either, so the next lookup goes out and is answered.
TEST_F(LocationKitTest, AMapAnswerWithoutEndIsCutAndTheNextLookupIsAnswered) {
    // A 1500 ms deadline keeps the drip case short.
    BoundedNetworkAccessManager::setDeadlineForTesting(1500);
    // This route answers the second lookup of each round, after the base URL points back at the
    // test backend.
    backend->route("/map/regeo", [](const Request&) {
        return Response::json(
            {{"status", 0}, {"result", QJsonObject{{"city", "北京市"}, {"citycode", "131"}}}});
    });
    const struct Case {
        const char* name;
        QByteArray head;
        RawAnswerServer::Mode mode;
    } cases[] = {
        {"a stream without end",
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
         RawAnswerServer::Endless},
        {"a drip",
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n",
         RawAnswerServer::Drip},
    };
    // The test backend's base URL is saved so it can be restored once the first lookup has gone to
    // the raw server.
    const QByteArray fakeMap = qgetenv("VANTIRO_MAP_BASE_URL");
    GeoCodeSearch search;
    std::optional<std::pair<ReverseGeoCodeResult, int>> got;
    QObject::connect(&search, &GeoCodeSearch::onGetReverseGeoCodeResult,
                     [&](const ReverseGeoCodeResult& r, int e) {
                         got = {r, e};
                     });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawAnswerServer hostile(c.head, c.mode);
        qputenv("VANTIRO_MAP_BASE_URL", hostile.baseUrl().toUtf8());
        got.reset();
        ASSERT_TRUE(search.reverseGeoCode({39.9, 116.4}));
        // Restoring right after the call still leaves the first lookup at the raw server, so the
        // base URL is read when the lookup starts.
        qputenv("VANTIRO_MAP_BASE_URL", fakeMap);
        // 20000 ms is far above the 1500 ms deadline, leaving room for the cut to happen.
        ASSERT_TRUE(ui::waitUntil([&] { return got.has_value(); }, 20000));
        EXPECT_EQ(got->second, GeoCodeSearch::NetworkError);
        ASSERT_TRUE(ui::waitUntil([&] { return hostile.clientHungUp(); }));
        // The client hung up before 64 MiB of body was written, so an endless answer is not read
        // without bound.
        EXPECT_LT(hostile.bodyBytesWritten(), 64 * 1024 * 1024);

        got.reset();
        // The same search object is reused and must accept a new lookup after the failure.
        ASSERT_TRUE(search.reverseGeoCode({39.9, 116.4}));
        ASSERT_TRUE(ui::waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->second, GeoCodeSearch::NoError);
        EXPECT_EQ(got->first.city, "北京市");
    }
}
