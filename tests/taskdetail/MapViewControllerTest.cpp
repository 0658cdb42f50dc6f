/*
 * Tests MapViewController's area picker and outline drawing against a fake /map/district route
 * that records each searched city name. The route answers status 0 with a fixed center and the
 * fixture's outline paths, or status 1 once failSearch is set. openMap stores or removes the
 * CityID default before the controller is created and pushed without animation. point() builds
 * path strings through MapPoint, so each test can check that the controller turns them back into
 * coordinates.
 */
#include "kits/MapView.h"
#include "taskdetail/DetailFixture.h"
#include "taskdetail/MapViewController.h"

class MapViewControllerTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        backend->route("/map/district", [this](const backend::Request& request) {
            // The city is recorded fully decoded, so the tests compare names like "北京市" directly.
            searches.append(request.query.queryItemValue("city", QUrl::FullyDecoded));
            if (failSearch) return backend::Response::json(QJsonObject{{"status", 1}});
            return backend::Response::json(QJsonObject{
                {"status", 0},
                {"result", QJsonObject{{"center", QJsonObject{{"lat", 39.9}, {"lng", 116.4}}},
                                       {"paths", paths}}}});
        });
    }
    // A null cityId removes the default, while "" stores an empty one; the case table tests both.
    MapViewController* openMap(const QString& areas, const char* cityId) {
        if (cityId)
            UserDefaults::standardUserDefaults().setObject(cityId, "CityID");
        else
            UserDefaults::standardUserDefaults().removeObjectForKey("CityID");
        auto* map = new MapViewController();
        map->setAreaLists(areas);
        navigation->pushViewController(map, false);
        ui::processEvents();
        return map;
    }
    // Projects the coordinate through MapPoint and prints x and y with three decimals,
    // comma-separated; points of one path are joined by ';'.
    static QString point(double lat, double lon) {
        const QPointF p = MapPoint::fromCoordinate({lat, lon});
        return QString("%1,%2").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
    }
    QStringList searches;
    bool failSearch = false;
    // By default one outline of three points.
    QJsonArray paths{point(39.8, 116.3) + ";" + point(39.8, 116.5) + ";" + point(40.0, 116.4)};
};

TEST_F(MapViewControllerTest, TheNoticeFollowsTheStoredCityCode) {
    struct Case {
        const char* areas;
        const char* cityId;
        bool notice;
        const char* top;
    };
    // Per the cases: with areas "0" the notice shows unless the stored code is a listed nonzero
    // one like "289"; a list needs the stored code as an exact member, so "131, 289" with a space
    // does not match "289"; an empty list always shows it. The top reads "全国" for "0", the matched
    // city's name, or "请选择".
    const Case cases[] = {{"0", nullptr, true, "全国"},
                          {"0", "", true, "全国"},
                          {"0", "0", true, "全国"},
                          {"0", "289", false, "全国"},
                          {"131,289", "131", false, "北京市"},
                          {"131,289", "999", true, "请选择"},
                          {"131, 289", "289", true, "请选择"},
                          {"", "131", true, "请选择"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.areas) + " / " + (c.cityId ? c.cityId : "(none)"));
        MapViewController* map = openMap(c.areas, c.cityId);
        // In every case the notice and isCurrentLocationInCircle() disagree: the notice shows
        // exactly when the position is not inside.
        EXPECT_EQ(map->maskView() != nullptr && ui::isShown(map->maskView()), c.notice);
        EXPECT_EQ(map->isCurrentLocationInCircle(), !c.notice);
        ASSERT_TRUE(ui::waitUntil([&] { return map->topLabel()->text() == c.top; }));
        // Popping between cases gives each one a fresh controller.
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
}

TEST_F(MapViewControllerTest, TheWholeCountryIsOneRowAndAnUnfilledOutline) {
    MapViewController* map = openMap("0", "131");
    ASSERT_TRUE(ui::waitUntil([&] { return !map->mapView()->overlays().isEmpty(); }));
    // The whole country searches "中国", zooms to 6, and has the single index letter "Q" with the
    // single row "全国".
    EXPECT_EQ(searches, QStringList({"中国"}));
    EXPECT_EQ(map->mapView()->zoomLevel(), 6);
    EXPECT_EQ(map->awordArray(), QStringList({"Q"}));
    ASSERT_EQ(map->areaArray().size(), 1);
    EXPECT_EQ(map->areaArray().first().first().name, "全国");
    const MapOverlay line = map->mapView()->overlays().first();
    EXPECT_EQ(line.kind, MapOverlay::Kind::Polyline);
    EXPECT_EQ(line.lineWidth, 2.0);
    EXPECT_EQ(line.coordinates.size(), 3);
    // The first projected point comes back as 39.8, 116.3 to within 1e-6.
    EXPECT_NEAR(line.coordinates.first().latitude, 39.8, 1e-6);
    EXPECT_NEAR(line.coordinates.first().longitude, 116.3, 1e-6);
}

TEST_F(MapViewControllerTest, ACityOutlineIsAFilledPolygonAndAPickSearchesAgain) {
    MapViewController* map = openMap("289,131", "131");
    ASSERT_TRUE(ui::waitUntil([&] { return !map->mapView()->overlays().isEmpty(); }));
    // Only the stored city's name is searched, at zoom 10, drawn as a polygon, centred on the
    // answer's center.
    EXPECT_EQ(searches, QStringList({"北京市"}));
    EXPECT_EQ(map->mapView()->zoomLevel(), 10);
    EXPECT_EQ(map->mapView()->overlays().first().kind, MapOverlay::Kind::Polygon);
    EXPECT_EQ(map->awordArray(), QStringList({"B", "S"}));
    EXPECT_EQ(map->mapView()->centerCoordinate().latitude, 39.9);

    // The list opens from the top box; picking a city shows it and searches its outline.
    ui::tap(map->topView());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(map->cityTableView()); }));
    ui::processEvents();
    QWidget* row = nullptr;
    // When several labels read "上海市", the last one found is tapped.
    for (QLabel* label : ui::findAllByText<QLabel>(map->cityTableView(), "上海市")) row = label;
    ASSERT_TRUE(row);
    // Set before the tap, so only the second search gets the error answer.
    failSearch = true;
    ui::tap(row);
    ASSERT_TRUE(ui::waitUntil([&] { return searches.size() == 2; }));
    EXPECT_EQ(searches.last(), "上海市");
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("解析错误，请重试"); }));
    // An error answer removes the outline that was shown.
    EXPECT_TRUE(map->mapView()->overlays().isEmpty());
    EXPECT_EQ(map->topLabel()->text(), "上海市");
    ASSERT_TRUE(ui::waitUntil([&] { return !ui::isShown(map->cityTableView()); }));
}

TEST_F(MapViewControllerTest, OutlinesKeepOnlyPointsOfTwoNumbers) {
    // Four paths: the tokens "116" and "1,2,3" are dropped from the first, leaving its 2 points;
    // the text and the empty string yield no overlay; the last keeps all 5000.
    paths = QJsonArray{point(39.8, 116.3) + ";116;1,2,3;" + point(40.0, 116.4), "no points at all",
                       QString()};
    QStringList many;
    for (int i = 0; i < 5000; ++i) many.append(point(39 + i * 1e-4, 116 + i * 1e-4));
    paths.append(many.join(';'));
    MapViewController* map = openMap("131", "131");
    ASSERT_TRUE(ui::waitUntil([&] { return !map->mapView()->overlays().isEmpty(); }));
    const auto overlays = map->mapView()->overlays();
    ASSERT_EQ(overlays.size(), 2);
    EXPECT_EQ(overlays[0].coordinates.size(), 2);
    EXPECT_EQ(overlays[1].coordinates.size(), 5000);
    map->mapView()->grab();  // drawing thousands of points is fine
}
