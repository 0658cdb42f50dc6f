#include "kits/Reachability.h"

#include "kits/RouteTable.h"
#include "kits/RouteWatch.h"
#include "platform/SingleInstance.h"

namespace {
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
}  // namespace

Reachability::Reachability() : routes_(new RouteWatch(this)), routed_(readRoutes()) {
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
    return forced_ >= 0 ? forced_ == 1 : routed_;
}

void Reachability::startNotifier() {
    notifying_ = true;
}

void Reachability::take(bool reachable) {
    if (forced_ != -1 || routed_ == reachable) return;
    routed_ = reachable;
    if (notifying_) emit reachabilityChanged(reachable);
}

void Reachability::setReachableForTesting(bool reachable) {
    forced_ = reachable ? 1 : 0;
    if (notifying_) emit reachabilityChanged(reachable);
}
