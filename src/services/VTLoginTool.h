#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "services/Sender.h"

class VTNetworkingTool;

// Signs a user in with "MobileUser/login": mobile number, the MD5 digest of the password,
// the push registration id and the last location. It stores nothing; callers keep the
// sign-in state.
class VTLoginTool : public QObject {
    Q_OBJECT
public:
    // Gets the user id of the signed-in user.
    using Success = std::function<void(const QString& userId)>;
    // Gets the message to show, or kConnectError when the back end could not be reached.
    using Fail = std::function<void(const QString& message)>;

    static constexpr const char* kConnectError = "ConnectError";

    static VTLoginTool* shareLoginTool();
    static void resetForTesting();

    // Signs in with the password as typed.
    void LoginWithAccount(const QString& account, const QString& password, const Success& success,
                          const Fail& fail, bool isShowHUD);
    // Signs in with the stored digest of the password (the automatic sign-ins).
    void LoginWithAccountDigest(const QString& account, const QString& passwordDigest,
                                const Success& success, const Fail& fail, bool isShowHUD);

    VTNetworkingTool* networkingTool() const { return networkingTool_; }

private:
    VTLoginTool() = default;
    VTNetworkingTool* networkingTool_ = nullptr;
    Sender api_;
};
