#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "kits/GeoCoordinate.h"

class MapServiceRequest;

// What the map service knows of a district: its centre and its outlines, each a text of
// points "x,y;x,y;..." in the service's planar units (see MapPoint::toCoordinate).
struct DistrictResult {
    GeoCoordinate center;
    QStringList paths;
};

// The map kit's district-boundary search: asks the map service
// (Settings::mapBaseUrl(), "district?city=<name>") and reports once, with an error code
// (0 success). The service answers {"status": 0, "result": {"center": {"lat", "lng"},
// "paths": [...]}}; another status means the district is unknown.
class DistrictSearch : public QObject {
    Q_OBJECT
public:
    // The codes of MapServiceRequest.
    enum ErrorCode { NoError = 0, ResultNotFound = 1, NetworkError = 2, BadAnswer = 3 };

    explicit DistrictSearch(QObject* parent = nullptr);

    // Starts the search for a city name; false when one is already under way.
    bool districtSearch(const QString& city);

signals:
    void onGetDistrictResult(const DistrictResult& result, int errorCode);

private:
    MapServiceRequest* request_ = nullptr;
};
