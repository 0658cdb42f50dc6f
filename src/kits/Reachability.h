#pragma once
#include <QObject>
#include <QString>

class RouteWatch;

// Network reachability: whether the device has a data network, and a signal on each change.
// The state is the kernel's routing tables' answer (a default route on a link that carries),
// read at once and again on each of the kernel's notices of a change to its routes or links,
// a cable pulled or plugged in among them (RouteWatch), and the readings of the
// system's network information once it is watched: loading it takes tens of milliseconds, so
// the app asks for it once its start has ended, and it is loaded then on a thread of its own,
// at idle priority. The latest reading gives the state; only one that changes it is reported.
// Tests set the state directly.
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
    // Loads the system's network information (once): its readings give the state from then
    // on, each reported as a change when it differs from the state known, the first one too.
    void watchSystem();
    // Whether the system was asked to be watched (under a test double nothing is loaded).
    bool watchesSystem() const { return watchesSystem_; }

    // Test doubles. The first fixes the state and reports the change when notifying; the
    // second makes the next instance read the kernel's tables from `folder` (on the kernel's
    // notices too), every link they name carrying. Neither watches the system.
    void setReachableForTesting(bool reachable);
    static void readRoutesFromForTesting(const QString& folder);

    // Called on the GUI thread with each reading of the system's network information.
    static void systemRead(bool reachable);

signals:
    void reachabilityChanged(bool reachable);

private:
    Reachability();
    // A reading of the kernel's tables or of the system: reported when it changes the state.
    void take(bool reachable);

    QString pingHost_;
    bool notifying_ = false;
    bool watchesSystem_ = false;
    // Made before the tables are first read, so that no change falls between the two.
    RouteWatch* routes_;
    bool system_;
    int forced_ = -1;  // -1: the system's state
};
