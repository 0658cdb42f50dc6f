#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/StoredSignIn.h"

// The back end's session of a user signed in on an earlier run. Its cookie is kept in memory
// only, so such a user holds no session until a sign-in with the stored account is accepted in
// this run (by the launch screen or in the background). Until then the keeper has the
// background sign-in tried again, one at a time and only with a network: when asked (the app
// became active, the network came), and after each sign-in that did not reach the back end,
// at intervals that double from kFirstRetryMs up to kLongestRetryMs, for as long as the user
// stays signed in without a session. No retry goes while the app is in the background or the
// device has no network: its activation and the network's return try again. A refusal ends
// the stored sign-in, and with it the retries.
class SessionKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstRetryMs = 2000;
    static constexpr int kLongestRetryMs = 5 * 60 * 1000;

    // `signIn` sends the background sign-in.
    SessionKeeper(std::function<void()> signIn, QObject* parent);

    // The launch of a user signed in on an earlier run, with the sign-in it left.
    void launchedSignedIn(const StoredSignIn& carriedOver);
    // A new chance to reach the back end (the app became active, the network came back): the
    // intervals between retries start again from the first.
    void startIntervalsAgain();
    // Starts the intervals again and signs in now when signed in without a session and no
    // sign-in is on its way.
    void tryNow();

private:
    // Whether the stored sign-in has no session of the back end.
    bool signedInWithoutSession() const;
    void heardAcceptance(const QString& account, const QString& digest);
    void heardUnreached();
    void retry();

    std::function<void()> signIn_;
    // The sign-in carried over from an earlier run, until a sign-in for it is accepted.
    std::optional<StoredSignIn> withoutSession_;
    QTimer retry_;
    int delayMs_ = kFirstRetryMs;
};
