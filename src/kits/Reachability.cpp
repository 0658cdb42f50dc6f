#include "kits/Reachability.h"

#include <QNetworkInformation>

#include "platform/SingleInstance.h"

namespace {
QNetworkInformation* systemInformation() {
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return QNetworkInformation::instance();
}
}  // namespace

Reachability& Reachability::shared() {
    return *SingleInstance<Reachability>::get([] { return new Reachability(); });
}

void Reachability::resetForTesting() {
    SingleInstance<Reachability>::reset();
}

bool Reachability::isReachable() const {
    if (forced_ >= 0) return forced_ == 1;
    QNetworkInformation* info = systemInformation();
    // Without a system backend the network counts as present.
    if (!info) return true;
    const auto r = info->reachability();
    return r == QNetworkInformation::Reachability::Online ||
           r == QNetworkInformation::Reachability::Site ||
           r == QNetworkInformation::Reachability::Local ||
           r == QNetworkInformation::Reachability::Unknown;
}

void Reachability::startNotifier() {
    if (notifying_) return;
    notifying_ = true;
    if (QNetworkInformation* info = systemInformation())
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                &Reachability::systemChanged);
}

void Reachability::systemChanged() {
    if (forced_ < 0) emit reachabilityChanged(isReachable());
}

void Reachability::setReachableForTesting(bool reachable) {
    forced_ = reachable ? 1 : 0;
    if (notifying_) emit reachabilityChanged(reachable);
}
