#pragma once
#include <QObject>
#include <QString>

#include "kits/GeoCoordinate.h"

class MapServiceRequest;

// What the map service knows of a point.
struct ReverseGeoCodeResult {
    QString address;  // the full address
    QString province;
    QString city;
    QString district;
    QString cityCode;  // the map service's code of the city
    QString streetName;
    QString streetNumber;
};

// The map kit's reverse geocoding: asks the map service (Settings::mapBaseUrl(),
// "regeo?location=<lon>,<lat>") what lies at a point and reports the result once, with
// an error code (0 success).
//
// The service answers {"status": 0, "result": {"formatted_address", "province", "city",
// "district", "citycode", "street", "street_number"}}; a status other than 0 means that
// nothing is known of the point.
class GeoCodeSearch : public QObject {
    Q_OBJECT
public:
    // The codes of MapServiceRequest.
    enum ErrorCode { NoError = 0, ResultNotFound = 1, NetworkError = 2, BadAnswer = 3 };

    explicit GeoCodeSearch(QObject* parent = nullptr);

    // Starts the search; false when one is already under way.
    bool reverseGeoCode(const GeoCoordinate& point);

signals:
    void onGetReverseGeoCodeResult(const ReverseGeoCodeResult& result, int errorCode);

private:
    MapServiceRequest* request_ = nullptr;
};
