#pragma once
#include <QObject>
#include <QString>

class RouteWatch;

// Network reachability: whether the device has a data network, and a signal on each change.
// The state is the kernel's routing tables' answer (a default route on a link that carries),
// read at once and again on each of the kernel's notices of a change to its routes or links,
// a cable pulled or plugged in among them (RouteWatch); only a reading that changes it is
// reported. Tests set the state directly.
class Reachability : public QObject {
    Q_OBJECT
public:
    static Reachability& shared();
    static void resetForTesting();

    bool isReachable() const;
    void setPingHost(const QString& host) { pingHost_ = host; }
    QString pingHost() const { return pingHost_; }
    // Starts reporting changes (reachabilityChanged).
    void startNotifier();
    bool isNotifying() const { return notifying_; }

    // Test doubles. The first fixes the state and reports the change when notifying; the
    // second makes the next instance read the kernel's tables from `folder` (on the kernel's
    // notices too), every link they name carrying.
    void setReachableForTesting(bool reachable);
    static void readRoutesFromForTesting(const QString& folder);

signals:
    void reachabilityChanged(bool reachable);

private:
    Reachability();
    // A reading of the kernel's tables: reported when it changes the state.
    void take(bool reachable);

    QString pingHost_;
    bool notifying_ = false;
    // Made before the tables are first read, so that no change falls between the two.
    RouteWatch* routes_;
    bool routed_;
    int forced_ = -1;  // -1: the kernel's answer
};
