/*
 * Keeps a stored sign-in that has no back-end session in withoutSession_ and has the background
 * sign-in sent again through signIn_. A retry goes when asked, or on a single-shot timer with a
 * doubling delay after each sign-in that did not reach the back end. Refused requests reach the
 * keeper through SessionRefusals and through ChatKit's notification. An accepted sign-in with the
 * same account and digest clears the state and releases the waiting requests.
 */
#include "app/SessionKeeper.h"

#include <algorithm>

#include "kits/ChatKit.h"
#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "services/SessionRefusals.h"
#include "services/VTLoginTool.h"

SessionKeeper::SessionKeeper(std::function<void()> signIn, QObject* parent)
    : QObject(parent), signIn_(std::move(signIn)) {
    // Single shot: each unreached sign-in arms at most one next try.
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SessionKeeper::retry);
    SessionRefusals::shared()->setKeeper(this, [this] { return sessionRefused(); });
    NotificationCenter::defaultCenter().addObserver(
        this, ChatKit::kSessionRefused, [this](const Notification&) { chatSessionRefused(); });
}

void SessionKeeper::listen() {
    VTLoginTool* tool = VTLoginTool::shareLoginTool();
    // UniqueConnection lets listen run at launch and on every refusal without any handler firing
    // twice.
    connect(tool, &VTLoginTool::accepted, this, &SessionKeeper::heardAcceptance,
            Qt::UniqueConnection);
    connect(tool, &VTLoginTool::refused, this, &SessionKeeper::heardRefusal, Qt::UniqueConnection);
    connect(tool, &VTLoginTool::unreached, this, &SessionKeeper::heardUnreached,
            Qt::UniqueConnection);
}

void SessionKeeper::launchedSignedIn(const StoredSignIn& carriedOver) {
    withoutSession_ = carriedOver;
    listen();
}

bool SessionKeeper::signedInWithoutSession() const {
    // False once the user signed out or signed in anew, because the stored sign-in then differs
    // from the recorded one.
    return withoutSession_ && *withoutSession_ == StoredSignIn();
}

bool SessionKeeper::sessionRefused() {
    const StoredSignIn stored;
    // Only a complete stored sign-in can be renewed; false tells the caller no sign-in is coming.
    if (stored.online != "YES" || stored.account.isEmpty() || stored.digest.isEmpty()) return false;
    listen();
    withoutSession_ = stored;
    VTLoginTool* tool = VTLoginTool::shareLoginTool();
    if (!tool->isSigningIn()) {
        startIntervalsAgain();
        signIn_();
    }
    return tool->isSigningIn();
}

// The kit is asked for when the sign-in has settled: it may have been made anew meanwhile.
void SessionKeeper::chatSessionRefused() {
    const bool waits =
        SessionRefusals::shared()->keep([] { ChatKit::sharedInstance()->sessionBack(); },
                                        [] { ChatKit::sharedInstance()->sessionNotBack(); });
    if (!waits) ChatKit::sharedInstance()->noSessionComing();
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
    // Cleared first, so later retries and heardUnreached find nothing to renew.
    withoutSession_.reset();
    retry_.stop();
    SessionRefusals::shared()->sessionBack();
}

void SessionKeeper::heardRefusal() {
    SessionRefusals::shared()->drop();
}

void SessionKeeper::heardUnreached() {
    SessionRefusals::shared()->sessionNotBack();
    if (Application::shared().applicationState() == Application::State::Background ||
        !Reachability::shared().isReachable() || !signedInWithoutSession())
        return;
    retry_.start(delayMs_);
    // For example, the delays run 2000, 4000 and 8000 ms up to 256000 ms; after the eighth, 512000
    // is capped to 300000.
    delayMs_ = std::min(delayMs_ * 2, kLongestRetryMs);
}
