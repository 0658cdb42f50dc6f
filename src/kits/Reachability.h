#pragma once
#include <QObject>
#include <QString>

// Network reachability: whether the device has a data network, and a signal on each change.
// The default reads the system's network information; tests set the state directly.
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

    // Test double: fixes the state and reports the change when notifying.
    void setReachableForTesting(bool reachable);

signals:
    void reachabilityChanged(bool reachable);

private:
    Reachability() = default;
    void systemChanged();
    QString pingHost_;
    bool notifying_ = false;
    int forced_ = -1;  // -1: ask the system
};
