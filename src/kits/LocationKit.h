#pragma once
#include <QObject>
#include <QString>
#include <optional>

#include "kits/GeoCoordinate.h"

// The map kit's view of the device: the location permission and where the device is.
// By default the position comes from the setting VANTIRO_LOCATION ("lat,lon", or
// "denied" for a device that refused the permission); tests set both directly.
class LocationKit : public QObject {
    Q_OBJECT
public:
    enum class AuthorizationStatus {
        NotDetermined = 0,
        Restricted = 1,
        Denied = 2,
        AuthorizedAlways = 3,
        AuthorizedWhenInUse = 4,
    };

    static LocationKit& shared();
    static void resetForTesting();

    AuthorizationStatus authorizationStatus() const;
    // Asks the user for the permission when nobody has asked yet; the user of this
    // stand-in grants it unless the settings say "denied".
    void requestAuthorization();
    // The device's position now, or none when it cannot be located.
    std::optional<GeoCoordinate> currentPosition() const;

    // Test double: fixes the permission, and the position every later fix reports
    // (none: locating fails).
    void setAuthorizationStatusForTesting(AuthorizationStatus status);
    void setPositionForTesting(std::optional<GeoCoordinate> position);

private:
    LocationKit() = default;
    bool settingsDeny() const;
    std::optional<AuthorizationStatus> status_;
    bool positionForced_ = false;
    std::optional<GeoCoordinate> forcedPosition_;
};
