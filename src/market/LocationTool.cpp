/*
 * Runs a repeating location cycle from one shared instance. A timer tick asks the location service
 * for a fix. The fix is stored and reverse-geocoded, and the city name is turned into the
 * service's city code. That code, when the fix moved far enough, leads to the business-circle
 * question. Every failure path stores an unknown place with the flag "NO". Each attempt posts the
 * location notification, and the flag's writes post the business-circle one.
 */
#include "market/LocationTool.h"

#include <QTimer>

#include "kits/LocationKit.h"
#include "kits/LocationService.h"
#include "market/CityRequestTool.h"
#include "market/JudgeBussinessCycleTool.h"
#include "platform/JsonValue.h"
#include "platform/NotificationCenter.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"

namespace {
// This text is stored as the address, short address and city name when the place is unknown.
const QString kUnknownArea = QStringLiteral("未知区域");

void postNotification(const char* name) {
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

// Stores that the place is unknown, outside any business circle, and tells so.
void storeUnknownPlace() {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(kUnknownArea, StoredKey::kAddress);
    defaults.setObject(kUnknownArea, StoredKey::kShortAddress);
    defaults.setObject(kUnknownArea, StoredKey::kCityName);
    defaults.setObject("0", StoredKey::kCityID);
    defaults.setObject("NO", StoredKey::kIsInBussinessCycle);
    defaults.synchronize();
    postNotification(NotificationName::kBussinessCycle);
}

// The home screen's title: street and number, else the district, else the city.
QString shortAddressOf(const ReverseGeoCodeResult& result) {
    QString street = result.streetName + result.streetNumber;
    if (!street.isEmpty()) return street;
    return result.district.isEmpty() ? result.city : result.district;
}
}  // namespace

LocationTool* LocationTool::shareTool() {
    LocationTool* tool = SingleInstance<LocationTool>::get([] { return new LocationTool(); });
    // didUpdateUserLocation sets the flag afresh for each fix. A call here between a fix and
    // saveCityID therefore drops that fix's business-circle question.
    tool->isNeedToRequest_ = false;
    return tool;
}

void LocationTool::resetForTesting() {
    SingleInstance<LocationTool>::reset();
}

bool LocationTool::isOpenPositioning() {
    return LocationKit::shared().authorizationStatus() != LocationKit::AuthorizationStatus::Denied;
}

void LocationTool::startLZKLocation() {
    // The service is created and connected once, so later starts reuse it without doubled signal
    // connections.
    if (!locService_) {
        locService_ = new LocationService(this);
        connect(locService_, &LocationService::didUpdateUserLocation, this,
                &LocationTool::didUpdateUserLocation);
        connect(locService_, &LocationService::didFailToLocateUserWithError, this,
                &LocationTool::didFailToLocateUserWithError);
    }
    if (!isOpenPositioning()) {
        storeNoLocationState();
        return;
    }
    // Deleting the old timer keeps restarts from stacking two periods; QPointer makes this a no-op
    // before the first start.
    delete timer_.data();
    timer_ = new QTimer(this);
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, &LocationTool::timeRunning);
    timer_->start();
    // The first tick comes on the next pass of the event loop, unless a later start
    // has replaced this timer by then.
    QTimer::singleShot(0, timer_, [this] { timeRunning(); });
}

void LocationTool::timeRunning() {
    // locService_ exists here, since startLZKLocation creates it before any timer.
    locService_->startUserLocationService();
}

void LocationTool::didUpdateUserLocation(const GeoCoordinate& coordinate) {
    // "%f" gives six decimals, e.g. 31.2304 becomes "31.230400".
    const QString latStr = QString::asprintf("%f", coordinate.latitude);
    const QString longitudeStr = QString::asprintf("%f", coordinate.longitude);
    // Compares with the previous fix, so it comes before the new one is stored.
    setBussinessCircleRequestWithLongitude(coordinate.longitude, coordinate.latitude);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(latStr, StoredKey::kLatitude);
    defaults.setObject(longitudeStr, StoredKey::kLongitude);
    defaults.synchronize();

    // Deleting the previous searcher disconnects it, so a slow earlier lookup cannot overwrite the
    // newer address.
    delete searcher_.data();
    searcher_ = new GeoCodeSearch(this);
    connect(searcher_, &GeoCodeSearch::onGetReverseGeoCodeResult, this,
            &LocationTool::onGetReverseGeoCodeResult);
    searcher_->reverseGeoCode(coordinate);
    // One fix per tick; the next tick starts the service again.
    locService_->stopUserLocationService();
}

void LocationTool::didFailToLocateUserWithError() {
    storeNoLocationState();
}

void LocationTool::storeNoLocationState() {
    forgetCityRequest();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // These are written unsynchronized; storeUnknownPlace synchronizes them together with the
    // rest.
    defaults.setObject("0", StoredKey::kLatitude);
    defaults.setObject("0", StoredKey::kLongitude);
    storeUnknownPlace();
    postNotification(NotificationName::kLocationResult);
}

void LocationTool::onGetReverseGeoCodeResult(const ReverseGeoCodeResult& result, int errorCode) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // A failed lookup treats the place as unknown, although the coordinates just stored are kept.
    if (errorCode != GeoCodeSearch::NoError) {
        forgetCityRequest();
        storeUnknownPlace();
    } else {
        defaults.setObject(result.address, StoredKey::kAddress);
        defaults.setObject(shortAddressOf(result), StoredKey::kShortAddress);
        defaults.setObject(result.city, StoredKey::kCityName);
        defaults.synchronize();
        // The names are stored first, so listeners of the city code find the matching city.
        getCityCodeOfName(result.city);
    }
    postNotification(NotificationName::kLocationResult);
}

void LocationTool::getCityCodeOfName(const QString& cityName) {
    CityRequestTool* cities = CityRequestTool::sharedInstance();
    cities->setCityRequestCallBack(
        this, [this, cityName](const QList<WorkCityModel>& list) { checkCityID(cityName, list); });
    saveCityID(cities->checkCityIDForCity(cityName));
}

// An attempt that ends without a place drops the block of an earlier one, whose city the
// next city list would otherwise store again.
void LocationTool::forgetCityRequest() {
    CityRequestTool::sharedInstance()->setCityRequestCallBack(this, {});
}

void LocationTool::checkCityID(const QString& cityName, const QList<WorkCityModel>& cities) {
    saveCityID(CityRequestTool::cityIDForCity(cities, cityName));
}

void LocationTool::saveCityID(const QString& cityCode) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // "0" means no service city: the flag is stored as "NO" with its notification, and the server
    // is not asked.
    if (cityCode == "0") {
        defaults.setObject("0", StoredKey::kCityID);
        defaults.setObject("NO", StoredKey::kIsInBussinessCycle);
        defaults.synchronize();
        postNotification(NotificationName::kBussinessCycle);
        return;
    }
    defaults.setObject(cityCode, StoredKey::kCityID);
    defaults.synchronize();
    // The server is asked only when the latest fix moved far enough or the flag was never stored.
    if (isNeedToRequest_)
        JudgeBussinessCycleTool::shareJudgeTool()->isUserLocationInBussinessCycle();
}

void LocationTool::setBussinessCircleRequestWithLongitude(double longitude, double latitude) {
    // After the no-location state the stored "0" values give (0, 0), which is far from almost any
    // real fix, so the next fix asks again.
    const GeoCoordinate previous{JsonValue::doubleValue(storedText(StoredKey::kLatitude)),
                                 JsonValue::doubleValue(storedText(StoredKey::kLongitude))};
    const double meters = geoDistance::metersBetween({latitude, longitude}, previous);
    // Example: a move of 1500 m gives true. A move of 200 m with the flag already stored gives
    // false.
    isNeedToRequest_ =
        meters > kRecheckMeters || storedText(StoredKey::kIsInBussinessCycle).isEmpty();
}
