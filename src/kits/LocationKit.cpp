/*
 * Answers the permission and the position from the VANTIRO_LOCATION setting, which is read afresh
 * on each call unless a test has fixed either answer; requestAuthorization moves only an undecided
 * permission to granted.
 */
#include "kits/LocationKit.h"

#include <QStringList>

#include "platform/Settings.h"
#include "platform/SingleInstance.h"

namespace {
QString locationSetting() {
    return Settings::value("VANTIRO_LOCATION").trimmed();
}

// "lat,lon" with both in range, or none.
std::optional<GeoCoordinate> parsePosition(const QString& text) {
    // "39.9, 116.4" gives that point; "91,0" is out of range and "denied" has only one part, so
    // both give none.
    const QStringList parts = text.split(',');
    if (parts.size() != 2) return std::nullopt;
    bool latOk = false, lonOk = false;
    const double lat = parts[0].trimmed().toDouble(&latOk);
    const double lon = parts[1].trimmed().toDouble(&lonOk);
    if (!latOk || !lonOk || lat < -90 || lat > 90 || lon < -180 || lon > 180) return std::nullopt;
    return GeoCoordinate{lat, lon};
}
}  // namespace

LocationKit& LocationKit::shared() {
    return *SingleInstance<LocationKit>::get([] { return new LocationKit(); });
}

void LocationKit::resetForTesting() {
    SingleInstance<LocationKit>::reset();
}

bool LocationKit::settingsDeny() const {
    // Case is ignored, so "Denied" counts as well.
    return locationSetting().compare("denied", Qt::CaseInsensitive) == 0;
}

LocationKit::AuthorizationStatus LocationKit::authorizationStatus() const {
    // Once a status is set, by a request or by a test, the setting is no longer consulted.
    if (status_) return *status_;
    return settingsDeny() ? AuthorizationStatus::Denied : AuthorizationStatus::NotDetermined;
}

void LocationKit::requestAuthorization() {
    // A setting of "denied" already makes the status Denied, so the request leaves it that way.
    if (authorizationStatus() == AuthorizationStatus::NotDetermined)
        status_ = AuthorizationStatus::AuthorizedWhenInUse;
}

std::optional<GeoCoordinate> LocationKit::currentPosition() const {
    // After a test fixes the position, even to none, the setting is ignored.
    if (positionForced_) return forcedPosition_;
    return parsePosition(locationSetting());
}

void LocationKit::setAuthorizationStatusForTesting(AuthorizationStatus status) {
    status_ = status;
}

void LocationKit::setPositionForTesting(std::optional<GeoCoordinate> position) {
    positionForced_ = true;
    forcedPosition_ = position;
}
