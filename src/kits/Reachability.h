#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

// Network reachability: whether the device has a data network, and a signal on each change.
// The default reads the system's network information on a thread of its own (loading the
// system's backend takes tens of milliseconds, which the GUI thread spends meanwhile on its
// first screen); tests set the state directly.
class Reachability : public QObject {
    Q_OBJECT
public:
    static Reachability& shared();
    static void resetForTesting();

    // Runs `then` once the state is known: at once when it is, else on this object's thread
    // when the first reading ends, unless `context` is gone by then. Callers run in the order
    // they asked.
    void whenKnown(QObject* context, std::function<void()> then);
    // The state; waits for the first reading when it has not ended yet.
    bool isReachable() const;
    void setPingHost(const QString& host) { pingHost_ = host; }
    QString pingHost() const { return pingHost_; }
    // Starts reporting changes (reachabilityChanged).
    void startNotifier();
    bool isNotifying() const { return notifying_; }

    // Test double: fixes the state and reports the change when notifying. A state held back
    // is not known until it is fixed; those waiting for it then run, and no change is reported.
    void setReachableForTesting(bool reachable);
    void holdStateForTesting();

    // Called on the GUI thread by the system's reading: after its first reading, and after
    // each change it reports.
    static void systemRead();
    static void systemChanged();

signals:
    void reachabilityChanged(bool reachable);

private:
    Reachability() = default;
    void runWaiting();

    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> then;
    };
    std::vector<Waiting> waiting_;
    QString pingHost_;
    bool runningWaiting_ = false;
    bool notifying_ = false;
    int forced_ = -1;  // -1: ask the system; -2: held back
};
