#pragma once
#include <QObject>
#include <QString>

#include "kits/GeoCoordinate.h"

// The map kit's location service. Once started it asks for the permission when needed
// and reports the device's position (or why it has none) on a later pass of the event
// loop, until it is stopped.
class LocationService : public QObject {
    Q_OBJECT
public:
    explicit LocationService(QObject* parent = nullptr);

    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return running_; }

signals:
    void didUpdateUserLocation(const GeoCoordinate& coordinate);
    void didFailToLocateUserWithError(const QString& error);

private:
    void report();
    bool running_ = false;
    bool reportPending_ = false;
};
