#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "kits/GeoCodeSearch.h"
#include "kits/GeoCoordinate.h"

class LocationService;
class WorkCityModel;

// Keeps the device's position, its address, the service's city code and the
// business-circle flag up to date, every 300 seconds and on every start. It is the one
// writer of "Latitude", "Longitude", "Address", "ShortAddress", "CityName", "CityID" and
// "IsInBussinessCycle", and the one sender of "LocationResult" (every attempt ends with
// it) and "BussinessCycle" (every write of the flag is followed by it).
class LocationTool : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 300 * 1000;
    static constexpr double kRecheckMeters = 1000.0;

    // The one instance; every call clears isNeedToRequestBussinessCircleInfo.
    static LocationTool* shareTool();
    static void resetForTesting();
    // Whether locating may be tried: anything but a refused permission.
    static bool isOpenPositioning();

    // Starts or restarts the 300-second period with a fix at once; without permission it
    // stores the no-location state instead.
    void startLZKLocation();
    // One tick of the period: asks the location service for a fix.
    void timeRunning();

    // The location service's and the reverse geocoding's reports.
    void didUpdateUserLocation(const GeoCoordinate& coordinate);
    void didFailToLocateUserWithError();
    void onGetReverseGeoCodeResult(const ReverseGeoCodeResult& result, int errorCode);

    // Stores the service's code of the named city, also when a later city list knows it.
    void getCityCodeOfName(const QString& cityName);
    void checkCityID(const QString& cityName, const QList<WorkCityModel>& cities);
    void saveCityID(const QString& cityCode);
    // Decides whether the fix at (longitude, latitude) asks for the business circle again.
    void setBussinessCircleRequestWithLongitude(double longitude, double latitude);

    bool isNeedToRequestBussinessCircleInfo() const { return isNeedToRequest_; }
    void setIsNeedToRequestBussinessCircleInfo(bool need) { isNeedToRequest_ = need; }

    // The period's timer (none before the first start with permission).
    QTimer* timer() const { return timer_; }
    LocationService* locService() const { return locService_; }

private:
    LocationTool() = default;
    void storeNoLocationState();
    void forgetCityRequest();

    LocationService* locService_ = nullptr;
    QPointer<GeoCodeSearch> searcher_;
    QPointer<QTimer> timer_;
    bool isNeedToRequest_ = false;
};
