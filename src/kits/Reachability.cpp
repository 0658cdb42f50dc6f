#include "kits/Reachability.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QThread>

#include "kits/RouteTable.h"
#include "kits/RouteWatch.h"
#include "platform/SingleInstance.h"

namespace {
bool reachableIn(QNetworkInformation::Reachability state) {
    return state == QNetworkInformation::Reachability::Online ||
           state == QNetworkInformation::Reachability::Site ||
           state == QNetworkInformation::Reachability::Local ||
           state == QNetworkInformation::Reachability::Unknown;
}

// The folder of tables a test gave in place of the kernel's; empty for the kernel's own.
QString& testRouteFolder() {
    static QString folder;
    return folder;
}

bool readRoutes() {
    if (testRouteFolder().isEmpty()) return RouteTable::readHasDefaultRoute();
    // A test's tables name links of a device of their own, each of them carrying.
    return RouteTable::readHasDefaultRoute(testRouteFolder(),
                                           [](const QByteArray&) { return true; });
}

void tell(bool reachable) {
    QMetaObject::invokeMethod(
        qApp, [reachable] { Reachability::systemRead(reachable); }, Qt::QueuedConnection);
}

// The system's network information, loaded on a thread of its own that keeps it (and the
// backend's own notifications) for the life of the application; each reading is told to the
// GUI thread.
class SystemNetwork {
public:
    // Made on the GUI thread, the first time the system is watched; its thread ends with the
    // application.
    static void watch() {
        static SystemNetwork* value = nullptr;
        if (value) return;
        value = new SystemNetwork();
        qAddPostRoutine([] {
            value->thread_.quit();
            value->thread_.wait();
        });
    }

private:
    SystemNetwork() {
        thread_.setObjectName(QStringLiteral("network information"));
        anchor_.moveToThread(&thread_);
        // It waits for no one: a processor left idle is enough for it.
        thread_.start(QThread::IdlePriority);
        QMetaObject::invokeMethod(
            &anchor_, [this] { load(); }, Qt::QueuedConnection);
    }

    // On the thread: the backend loaded and its readings told.
    void load() {
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        QNetworkInformation* info = QNetworkInformation::instance();
        // Without a system backend the kernel's answer stands.
        if (!info) return;
        tell(reachableIn(info->reachability()));
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, &anchor_,
                         [](QNetworkInformation::Reachability state) { tell(reachableIn(state)); });
    }

    QThread thread_;
    QObject anchor_;
};
}  // namespace

Reachability::Reachability() : routes_(new RouteWatch(this)), system_(readRoutes()) {
    connect(routes_, &RouteWatch::changed, this, [this] { take(readRoutes()); });
}

Reachability& Reachability::shared() {
    return *SingleInstance<Reachability>::get([] { return new Reachability(); },
                                              &Reachability::resetForTesting);
}

void Reachability::resetForTesting() {
    SingleInstance<Reachability>::reset();
    testRouteFolder().clear();
}

void Reachability::readRoutesFromForTesting(const QString& folder) {
    SingleInstance<Reachability>::reset();
    testRouteFolder() = folder;
    Singletons::registerReset(&Reachability::resetForTesting);
}

bool Reachability::isReachable() const {
    return forced_ >= 0 ? forced_ == 1 : system_;
}

void Reachability::startNotifier() {
    notifying_ = true;
}

void Reachability::watchSystem() {
    watchesSystem_ = true;
    if (forced_ == -1 && testRouteFolder().isEmpty()) SystemNetwork::watch();
}

void Reachability::systemRead(bool reachable) {
    if (Reachability* reachability = SingleInstance<Reachability>::existing())
        reachability->take(reachable);
}

void Reachability::take(bool reachable) {
    if (forced_ != -1 || system_ == reachable) return;
    system_ = reachable;
    if (notifying_) emit reachabilityChanged(reachable);
}

void Reachability::setReachableForTesting(bool reachable) {
    forced_ = reachable ? 1 : 0;
    if (notifying_) emit reachabilityChanged(reachable);
}
