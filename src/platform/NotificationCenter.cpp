/*
 * Holds observer entries (a weak observer pointer, a name, a handler and an increasing id) in one
 * list. post runs the handlers whose name matches, on the center's own thread. Entries leave
 * through removeObserver, called directly or when the observer is destroyed.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter& NotificationCenter::defaultCenter() {
    // The center is made on first use and not deleted here, so it outlives observers that are
    // destroyed late.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler) {
    if (!observer || !handler) return;
    entries_.append({observer, name, std::move(handler), nextId_++});
    // A lambda connection cannot be made unique; a second removal finds nothing left.
    connect(observer, &QObject::destroyed, this, [this, observer] { removeObserver(observer); });
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name) {
    entries_.removeIf([&](const Entry& e) {
        // An entry goes when its observer is already gone, whatever `name` is, or when it is this
        // observer and `name` is empty or equal to the entry's name.
        return (e.observer.isNull() || e.observer == observer) &&
               (name.isEmpty() || e.name == name || e.observer.isNull());
    });
}

void NotificationCenter::post(const QString& name, const QVariant& object,
                              const QVariantMap& userInfo) {
    Notification notification{name, object, userInfo};
    // A post from another thread reaches deliver later through the event loop of the center's
    // thread, carrying its own copy of the notification.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, notification] { deliver(notification); }, Qt::QueuedConnection);
        return;
    }
    deliver(notification);
}

int NotificationCenter::observerCount(const QString& name) const {
    int count = 0;
    for (const Entry& e : entries_) count += (!e.observer.isNull() && e.name == name) ? 1 : 0;
    return count;
}

void NotificationCenter::deliver(const Notification& notification) {
    // Observers may add or remove observers while handling: walk a snapshot of ids.
    QList<quint64> ids;
    for (const Entry& e : entries_)
        if (e.name == notification.name) ids.append(e.id);
    for (quint64 id : ids) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        // An entry removed by an earlier handler in this round is skipped. The handler is copied
        // first, so removing its own entry while running does not destroy the function being run.
        if (it == entries_.end() || it->observer.isNull()) continue;
        Handler handler = it->handler;
        handler(notification);
    }
}
