/*
 * Turns a start into one report on the next pass of the event loop: the position from LocationKit,
 * or an error when the permission is denied or no position is known.
 */
#include "kits/LocationService.h"

#include <QTimer>

#include "kits/LocationKit.h"

LocationService::LocationService(QObject* parent) : QObject(parent) {}

void LocationService::startUserLocationService() {
    running_ = true;
    LocationKit::shared().requestAuthorization();
    // Starts made before that pass share the single pending report.
    if (reportPending_) return;
    reportPending_ = true;
    QTimer::singleShot(0, this, &LocationService::report);
}

void LocationService::stopUserLocationService() {
    running_ = false;
}

void LocationService::report() {
    reportPending_ = false;
    // A stop made before the pass drops the report.
    if (!running_) return;
    LocationKit& kit = LocationKit::shared();
    if (kit.authorizationStatus() == LocationKit::AuthorizationStatus::Denied) {
        emit didFailToLocateUserWithError(QStringLiteral("location permission denied"));
        return;
    }
    if (const auto position = kit.currentPosition())
        emit didUpdateUserLocation(*position);
    else
        emit didFailToLocateUserWithError(QStringLiteral("position unknown"));
}
