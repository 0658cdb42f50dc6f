/*
 * Reverse-geocodes a point through one owned MapServiceRequest. The point goes out as a
 * longitude,latitude query, and the answer's object is read field by field into a
 * ReverseGeoCodeResult, emitted with the error code.
 */
#include "kits/GeoCodeSearch.h"

#include <QJsonObject>
#include <QUrlQuery>

#include "kits/MapServiceRequest.h"

namespace {
// A missing or non-string field reads as an empty text.
QString text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

ReverseGeoCodeResult placeOf(const QJsonObject& place) {
    ReverseGeoCodeResult result;
    result.address = text(place, "formatted_address");
    result.province = text(place, "province");
    result.city = text(place, "city");
    result.district = text(place, "district");
    result.cityCode = text(place, "citycode");
    result.streetName = text(place, "street");
    result.streetNumber = text(place, "street_number");
    return result;
}
}  // namespace

GeoCodeSearch::GeoCodeSearch(QObject* parent)
    : QObject(parent), request_(new MapServiceRequest(this)) {}

bool GeoCodeSearch::reverseGeoCode(const GeoCoordinate& point) {
    QUrlQuery query;
    // Longitude comes first, and %f keeps six decimals, so 116.4, 39.9 goes out as
    // "116.400000,39.900000".
    query.addQueryItem("location", QString::asprintf("%f,%f", point.longitude, point.latitude));
    return request_->get("regeo", query, [this](int error, const QJsonValue& answer) {
        // A success whose answer is not an object is reported as BadAnswer with an empty result.
        if (error == NoError && !answer.isObject()) error = BadAnswer;
        emit onGetReverseGeoCodeResult(
            error == NoError ? placeOf(answer.toObject()) : ReverseGeoCodeResult{}, error);
    });
}
