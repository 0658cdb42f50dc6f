// The city list, the business circles and the map service's reverse geocoding of the
// demo world. The device's position comes from the app's VANTIRO_LOCATION setting
// ("lat,lon"); the demo places below are where the map service knows an address.
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <cmath>
#include <numbers>

#include "DevCities.h"
#include "DevRoutes.h"

using backend::Request;
using backend::Response;

namespace {
// One row of the city list answered by Frame/GetCityOrder. "bdcode" is the map service's city code
// that workPlacesOf matches against.
struct DemoCity {
    int id;
    const char* name;
    const char* nameen;
    const char* bdcode;
    int code;
    int hot;
};

// Index letters come from "nameen"; the list also has a city name found in two
// provinces and names that begin with "#", a digit or a lower-case letter.
const DemoCity kCities[] = {
    {1, "北京市", "Beijing", "131", 1, 1},      {2, "上海市", "Shanghai", "289", 2, 1},
    {3, "广州市", "Guangzhou", "257", 3, 1},    {4, "深圳市", "Shenzhen", "340", 4, 1},
    {5, "杭州市", "Hangzhou", "179", 5, 0},     {6, "成都市", "Chengdu", "75", 6, 0},
    {7, "武汉市", "Wuhan", "218", 7, 0},        {8, "南京市", "Nanjing", "315", 8, 0},
    {22, "重庆市", "Chongqing", "132", 22, 1},  {60, "朝阳市", "Chaoyang", "280", 60, 0},
    {80, "朝阳市", "Chaoyang", "1100", 80, 0},  {90, "测试城", "#ceshi", "9001", 90, 0},
    {91, "三号城", "3haocheng", "9002", 91, 0}, {92, "西安市", "xian", "233", 92, 0},
};

// A place the map service knows, and the business circle around it (radius in metres;
// 0: no circle).
struct DemoPlace {
    double latitude, longitude;
    const char* province;
    const char* city;
    const char* district;
    const char* citycode;
    const char* street;
    const char* number;
    // Radius of the place's business circle for judgeLocation; 0 means the place has no circle.
    int circleRadius;
};

const DemoPlace kPlaces[] = {
    {39.915000, 116.404000, "北京市", "北京市", "东城区", "131", "东长安街", "1号", 3000},
    {39.990000, 116.310000, "北京市", "北京市", "海淀区", "131", "中关村大街", "27号", 2000},
    {31.239700, 121.499800, "上海市", "上海市", "浦东新区", "289", "陆家嘴环路", "1000号", 2500},
    {23.129100, 113.264400, "广东省", "广州市", "越秀区", "257", "北京路", "88号", 2000},
    {22.540500, 113.934500, "广东省", "深圳市", "南山区", "340", "科苑路", "15号", 0},
    {30.274100, 120.155100, "浙江省", "杭州市", "西湖区", "179", "湖滨路", "7号", 1500},
    {29.652500, 91.172100, "西藏自治区", "拉萨市", "城关区", "8", "北京中路", "1号", 0},
};

// A position farther than this from every place gets status 1 from reverseGeocoding.
constexpr double kKnownWithinMeters = 30000;

// Metres between two nearby points (flat approximation, good enough for the demo).
double metersApart(double lat1, double lon1, double lat2, double lon2) {
    // Mean Earth radius times pi/180 gives about 111195 m per degree of latitude. A degree of
    // longitude is scaled down by the cosine of the mean latitude, so 0.01° of longitude at 40° is
    // about 852 m.
    const double metresPerDegree = 6371008.8 * std::numbers::pi / 180.0;
    const double dy = (lat2 - lat1) * metresPerDegree;
    const double dx =
        (lon2 - lon1) * metresPerDegree * std::cos((lat1 + lat2) / 2 * std::numbers::pi / 180.0);
    return std::hypot(dx, dy);
}

const DemoPlace* nearestPlace(double latitude, double longitude) {
    const DemoPlace* nearest = nullptr;
    double best = kKnownWithinMeters;
    for (const DemoPlace& place : kPlaces) {
        const double d = metersApart(latitude, longitude, place.latitude, place.longitude);
        // Using <= keeps a point exactly 30 km away, and on a tie the later place in kPlaces wins.
        if (d <= best) {
            best = d;
            nearest = &place;
        }
    }
    return nearest;
}

QJsonArray cityList() {
    // Every city is sent flat, with father 0 and level 2, in table order.
    QJsonArray list;
    for (const DemoCity& c : kCities)
        list.append(QJsonObject{{"id", c.id},
                                {"name", c.name},
                                {"nameen", c.nameen},
                                {"bdcode", c.bdcode},
                                {"code", c.code},
                                {"father", 0},
                                {"level", 2},
                                {"hot", c.hot}});
    return list;
}

Response reverseGeocoding(const Request& request) {
    // The location is "lon,lat", longitude first: "116.404,39.915" maps to 东长安街 in Beijing.
    // Anything other than two numbers gives status 2.
    const QStringList parts = request.query.queryItemValue("location").split(',');
    bool lonOk = false, latOk = false;
    const double longitude = parts.value(0).toDouble(&lonOk);
    const double latitude = parts.value(1).toDouble(&latOk);
    if (parts.size() != 2 || !lonOk || !latOk) return Response::json({{"status", 2}});
    const DemoPlace* place = nearestPlace(latitude, longitude);
    if (!place) return Response::json({{"status", 1}});
    return Response::json(
        {{"status", 0},
         {"result",
          QJsonObject{{"formatted_address",
                       QStringLiteral("%1%2%3%4%5")
                           .arg(place->province == QString(place->city) ? QString()
                                                                        : QString(place->province),
                                place->city, place->district, place->street, place->number)},
                      {"province", place->province},
                      {"city", place->city},
                      {"district", place->district},
                      {"citycode", place->citycode},
                      {"street", place->street},
                      {"street_number", place->number}}}});
}

// Whether (latitude, longitude) lies in a business circle of the city with the code.
Response judgeLocation(const Request& request) {
    const QJsonValue citycode = request.json.value("citycode");
    bool lonOk = false, latOk = false;
    // The coordinates arrive as JSON strings but citycode as a JSON number; a string citycode
    // fails with 参数错误.
    const double longitude = request.json.value("longitude").toString().toDouble(&lonOk);
    const double latitude = request.json.value("latitude").toString().toDouble(&latOk);
    if (!citycode.isDouble() || !lonOk || !latOk)
        return Response::envelope(1, QStringLiteral("参数错误"));
    // The number is turned back into decimal text to compare with the place's code: 131 matches
    // both Beijing places.
    const QString code = QString::number(citycode.toInteger());
    int inside = 0;
    // Any circle of the city that holds the point sets inside to 1. Places with radius 0
    // (Shenzhen, Lhasa) never count.
    for (const DemoPlace& place : kPlaces)
        if (place.circleRadius > 0 && code == place.citycode &&
            metersApart(latitude, longitude, place.latitude, place.longitude) <= place.circleRadius)
            inside = 1;
    return Response::envelope(0, QString(), inside);
}
}  // namespace

std::optional<QJsonArray> DevCities::workPlacesOf(const QString& codes) {
    QJsonArray places;
    // Entries are trimmed and empty ones skipped, but a single non-integer entry fails the whole
    // list.
    for (const QString& entry : codes.split(',', Qt::SkipEmptyParts)) {
        const QString code = entry.trimmed();
        bool ok = false;
        const qint64 number = code.toLongLong(&ok);
        if (!ok) return std::nullopt;
        QString name;
        // The code is compared in normalized form, so " 0131" matches "131". An unknown code keeps
        // an empty name, and with two matching cities the last one wins.
        for (const DemoCity& c : kCities)
            if (QString::number(number) == QLatin1String(c.bdcode))
                name = QString::fromUtf8(c.name);
        places.append(QJsonObject{{"cityCode", number}, {"cityName", name}});
    }
    return places;
}

// Two app API calls plus the raw /map/regeo path that stands in for the map service.
DEV_ROUTES(geoRoutes) {
    ctx.api("Frame/GetCityOrder",
            [](const Request&) { return Response::envelope(0, QString(), cityList()); });
    ctx.api("Frame/judgeLocation", judgeLocation);
    ctx.server.route("/map/regeo", reverseGeocoding);
}
