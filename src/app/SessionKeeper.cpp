#include "app/SessionKeeper.h"

#include <algorithm>

#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "services/VTLoginTool.h"

SessionKeeper::SessionKeeper(std::function<void()> signIn, QObject* parent)
    : QObject(parent), signIn_(std::move(signIn)) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SessionKeeper::retry);
}

void SessionKeeper::launchedSignedIn(const StoredSignIn& carriedOver) {
    withoutSession_ = carriedOver;
    VTLoginTool* tool = VTLoginTool::shareLoginTool();
    connect(tool, &VTLoginTool::accepted, this, &SessionKeeper::heardAcceptance,
            Qt::UniqueConnection);
    connect(tool, &VTLoginTool::unreached, this, &SessionKeeper::heardUnreached,
            Qt::UniqueConnection);
}

bool SessionKeeper::signedInWithoutSession() const {
    return withoutSession_ && *withoutSession_ == StoredSignIn();
}

void SessionKeeper::startIntervalsAgain() {
    retry_.stop();
    delayMs_ = kFirstRetryMs;
}

void SessionKeeper::tryNow() {
    startIntervalsAgain();
    retry();
}

// The cheap questions first: at launch the launch screen's sign-in is on its way, or there is
// no network, and the stored password is not read.
void SessionKeeper::retry() {
    if (!withoutSession_ ||
        Application::shared().applicationState() == Application::State::Background ||
        !Reachability::shared().isReachable() || VTLoginTool::shareLoginTool()->isSigningIn() ||
        !signedInWithoutSession())
        return;
    signIn_();
}

void SessionKeeper::heardAcceptance(const QString& account, const QString& digest) {
    if (!withoutSession_ || withoutSession_->account != account ||
        withoutSession_->digest != digest)
        return;
    withoutSession_.reset();
    retry_.stop();
}

void SessionKeeper::heardUnreached() {
    if (Application::shared().applicationState() == Application::State::Background ||
        !Reachability::shared().isReachable() || !signedInWithoutSession())
        return;
    retry_.start(delayMs_);
    delayMs_ = std::min(delayMs_ * 2, kLongestRetryMs);
}
