#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/StoredSignIn.h"

// The back end's session of the signed-in user. Its cookie is kept in memory only, so a user
// signed in on an earlier run holds no session until a sign-in with the stored account is
// accepted in this run (by the launch screen or in the background); and the back end may end
// a session mid-run (the password changed or reset on another phone), which the keeper hears
// from a request refused for want of one: the background sign-in then goes at once, unless
// one is on its way, and the refused requests wait for it (services/SessionRefusals.h).
// While the user stays signed in without a session, the keeper has the background sign-in
// tried again, one at a time and only with a network: when asked (the app became active, the
// network came), and after each sign-in that did not reach the back end, at intervals that
// double from kFirstRetryMs up to kLongestRetryMs. No retry goes while the app is in the
// background or the device has no network: its activation and the network's return try
// again. A refusal ends the stored sign-in, and with it the retries. The chat kit's sign-in
// refused for want of the session ("chatSessionRefused") is heard as such a request: it
// waits for the sign-in, and goes again once that is accepted.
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
    // Hears how each sign-in ends.
    void listen();
    // Whether the stored sign-in has no session of the back end.
    bool signedInWithoutSession() const;
    // A request was refused for want of a session: whether a sign-in that may bring it back
    // is on its way now.
    bool sessionRefused();
    void chatSessionRefused();
    void heardAcceptance(const QString& account, const QString& digest);
    void heardRefusal();
    void heardUnreached();
    void retry();

    std::function<void()> signIn_;
    // The stored sign-in without a session (carried over from an earlier run, or whose
    // session the back end ended), until a sign-in for it is accepted.
    std::optional<StoredSignIn> withoutSession_;
    QTimer retry_;
    int delayMs_ = kFirstRetryMs;
};
