#pragma once
#include <QObject>

class QSocketNotifier;

// The kernel's notices of changes to its routes and network links (Linux's netlink route
// socket, read on the thread that made the watch as the notices come). Each batch of notices
// read is told once: what changed is read again from the routing tables (RouteTable), not from
// the notices. Without such a socket (another kernel, or one the process may not open) nothing
// is told and the reason is logged.
class RouteWatch : public QObject {
    Q_OBJECT
public:
    explicit RouteWatch(QObject* parent = nullptr);
    ~RouteWatch() override;

    bool isWatching() const { return socket_ >= 0; }

signals:
    void changed();

private:
    // Reads every notice waiting, then tells of them.
    void readNotices();

    int socket_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
