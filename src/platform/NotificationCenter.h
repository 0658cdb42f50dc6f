#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Posts named notifications to observers. Observers run synchronously inside post() on
// the GUI thread; a post from another thread is queued to the GUI thread. An observer is
// forgotten when its object is destroyed.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void addObserver(QObject* observer, const QString& name, Handler handler);
    // Removes the observer's handlers for `name`, or all of them when `name` is empty.
    void removeObserver(QObject* observer, const QString& name = QString());
    void post(const QString& name, const QVariant& object = QVariant(),
              const QVariantMap& userInfo = QVariantMap());
    int observerCount(const QString& name) const;

private:
    struct Entry {
        QPointer<QObject> observer;
        QString name;
        Handler handler;
        quint64 id;
    };
    void deliver(const Notification& notification);
    QList<Entry> entries_;
    quint64 nextId_ = 1;
};
