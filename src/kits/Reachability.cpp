#include "kits/Reachability.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkInformation>
#include <QThread>
#include <QWaitCondition>

#include "platform/SingleInstance.h"

namespace {
constexpr int kForcedHeld = -2;

bool reachableIn(QNetworkInformation::Reachability state) {
    return state == QNetworkInformation::Reachability::Online ||
           state == QNetworkInformation::Reachability::Site ||
           state == QNetworkInformation::Reachability::Local ||
           state == QNetworkInformation::Reachability::Unknown;
}

// The system's network information, loaded on a thread of its own that keeps it (and the
// backend's own notifications) for the life of the application. The last state read is kept
// here for the GUI thread.
class SystemNetwork {
public:
    static SystemNetwork& shared() {
        // Made on the GUI thread; its thread ends with the application.
        static SystemNetwork* value = [] {
            auto* made = new SystemNetwork();
            qAddPostRoutine([] {
                value->thread_.quit();
                value->thread_.wait();
            });
            return made;
        }();
        return *value;
    }

    bool known() const {
        const QMutexLocker lock(&mutex_);
        return state_ >= 0;
    }
    bool reachable() const {
        QMutexLocker lock(&mutex_);
        while (state_ < 0) read_.wait(&mutex_);
        return state_ == 1;
    }

private:
    SystemNetwork() {
        thread_.setObjectName(QStringLiteral("network information"));
        anchor_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &anchor_, [this] { load(); }, Qt::QueuedConnection);
    }

    // On the thread: the backend loaded, its state kept and told to the GUI thread.
    void load() {
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        QNetworkInformation* info = QNetworkInformation::instance();
        // Without a system backend the network counts as present.
        keep(info ? reachableIn(info->reachability()) : true);
        QMetaObject::invokeMethod(qApp, &Reachability::systemRead, Qt::QueuedConnection);
        if (!info) return;
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, &anchor_,
                         [this](QNetworkInformation::Reachability state) {
                             keep(reachableIn(state));
                             QMetaObject::invokeMethod(qApp, &Reachability::systemChanged,
                                                       Qt::QueuedConnection);
                         });
    }

    void keep(bool reachable) {
        const QMutexLocker lock(&mutex_);
        state_ = reachable ? 1 : 0;
        read_.wakeAll();
    }

    QThread thread_;
    QObject anchor_;
    mutable QMutex mutex_;
    mutable QWaitCondition read_;
    int state_ = -1;
};
}  // namespace

Reachability& Reachability::shared() {
    return *SingleInstance<Reachability>::get([] { return new Reachability(); });
}

void Reachability::resetForTesting() {
    SingleInstance<Reachability>::reset();
}

void Reachability::whenKnown(QObject* context, std::function<void()> then) {
    const bool known = forced_ == -1 ? SystemNetwork::shared().known() : forced_ >= 0;
    if (known && waiting_.empty() && !runningWaiting_) {
        then();
        return;
    }
    waiting_.push_back({context, std::move(then)});
}

bool Reachability::isReachable() const {
    if (forced_ >= 0) return forced_ == 1;
    return SystemNetwork::shared().reachable();
}

void Reachability::startNotifier() {
    if (notifying_) return;
    notifying_ = true;
    if (forced_ == -1) SystemNetwork::shared();
}

void Reachability::systemRead() {
    Reachability* reachability = SingleInstance<Reachability>::existing();
    if (reachability && reachability->forced_ == -1) reachability->runWaiting();
}

void Reachability::systemChanged() {
    Reachability* reachability = SingleInstance<Reachability>::existing();
    if (reachability && reachability->forced_ == -1 && reachability->notifying_)
        emit reachability->reachabilityChanged(reachability->isReachable());
}

void Reachability::runWaiting() {
    // A caller that asks while these run waits for its turn after them.
    runningWaiting_ = true;
    while (!waiting_.empty()) {
        Waiting entry = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (entry.context) entry.then();
    }
    runningWaiting_ = false;
}

void Reachability::setReachableForTesting(bool reachable) {
    const bool wasHeld = forced_ == kForcedHeld;
    forced_ = reachable ? 1 : 0;
    if (wasHeld) {
        runWaiting();
        return;
    }
    if (notifying_) emit reachabilityChanged(reachable);
}

void Reachability::holdStateForTesting() {
    forced_ = kForcedHeld;
}
