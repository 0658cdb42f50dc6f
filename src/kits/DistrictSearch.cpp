/*
 * Asks the map service for a city's districts through one owned MapServiceRequest and turns the
 * answer's object into a DistrictResult, emitted with the request's error code. A failed request
 * emits an empty result, and a missing centre reads as 0,0.
 */
#include "kits/DistrictSearch.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include "kits/MapServiceRequest.h"

namespace {
DistrictResult districtOf(const QJsonObject& place) {
    DistrictResult result;
    const QJsonObject center = place.value("center").toObject();
    result.center.latitude = center.value("lat").toDouble();
    result.center.longitude = center.value("lng").toDouble();
    // Path entries that are not strings are dropped one by one instead of failing the whole
    // answer.
    for (const auto& path : place.value("paths").toArray())
        if (path.isString()) result.paths.append(path.toString());
    return result;
}
}  // namespace

DistrictSearch::DistrictSearch(QObject* parent)
    : QObject(parent), request_(new MapServiceRequest(this)) {}

bool DistrictSearch::districtSearch(const QString& city) {
    QUrlQuery query;
    query.addQueryItem("city", city);
    return request_->get("district", query, [this](int error, const QJsonValue& answer) {
        emit onGetDistrictResult(
            error == NoError ? districtOf(answer.toObject()) : DistrictResult{}, error);
    });
}
