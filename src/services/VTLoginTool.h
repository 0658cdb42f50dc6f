#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "services/Sender.h"

class VTNetworkingTool;

// Signs a user in with "MobileUser/login": mobile number, the MD5 digest of the password,
// the push registration id and the last location. It stores nothing; callers keep the
// sign-in state. Besides its caller, it tells whoever listens how each sign-in ended: the
// back end's session is the one of the latest accepted sign-in.
class VTLoginTool : public QObject {
    Q_OBJECT
public:
    // Gets the user id of the signed-in user.
    using Success = std::function<void(const QString& userId)>;
    // Gets the message to show, or kConnectError when the back end could not be reached, or
    // asked an automatic sign-in to wait before trying the number again (kWaitCode): a stored
    // password is refused only by a refusal.
    using Fail = std::function<void(const QString& message)>;

    static constexpr const char* kConnectError = "ConnectError";
    static constexpr const char* kWaitCode = "98";

    static VTLoginTool* shareLoginTool();
    static void resetForTesting();

    // Signs in with the password as typed.
    void LoginWithAccount(const QString& account, const QString& password, const Success& success,
                          const Fail& fail, bool isShowHUD);
    // Signs in with the stored digest of the password (the automatic sign-ins).
    void LoginWithAccountDigest(const QString& account, const QString& passwordDigest,
                                const Success& success, const Fail& fail, bool isShowHUD);

    VTNetworkingTool* networkingTool() const { return networkingTool_; }
    // Whether a sign-in is on its way.
    bool isSigningIn() const { return signingIn_ > 0; }

signals:
    // The back end accepted a sign-in (before the caller hears of it).
    void accepted(const QString& account, const QString& passwordDigest);
    // A sign-in did not reach the back end, or got no usable answer (before the caller hears
    // of it).
    void unreached();

private:
    VTLoginTool() = default;
    // `typed`: the password as the user typed it, whose wait is shown as the back end says it.
    void signIn(const QString& account, const QString& passwordDigest, const Success& success,
                const Fail& fail, bool isShowHUD, bool typed);
    VTNetworkingTool* networkingTool_ = nullptr;
    int signingIn_ = 0;
    Sender api_;
};
