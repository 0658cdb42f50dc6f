/*
 * Signs a user in with the back end's "MobileUser/login" call and reports the outcome both to the
 * caller's blocks and through the accepted, refused and unreached signals. A typed password is
 * hashed with MD5 before it is sent, while a stored digest goes as it is. Both paths meet in
 * signIn, which also sends the stored channel and location values. signingIn_ counts the requests
 * still pending and goes down in each answer or failure handler; dropSignInsOnTheirWay cancels
 * them and sets the count to zero.
 */
#include "services/VTLoginTool.h"

#include <QJsonObject>

#include "platform/JsonValue.h"
#include "platform/SingleInstance.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/SessionRefusals.h"
#include "services/StringMD5.h"
#include "services/VTNetworkingTool.h"

namespace {
// A missing stored value is sent as empty text.
QString storedOrEmpty(const char* key) {
    const QString value = storedText(key);
    return value.isNull() ? QString("") : value;
}

// The user id of a successful answer: a number or a non-empty text, else empty.
QString userIdOf(const QJsonValue& payload) {
    if (payload.isDouble()) return JsonValue::describe(payload);
    if (payload.isString()) return payload.toString();
    return QString();
}

// The back end's message of a refusal; a missing or odd one shows nothing.
QString refusalMessage(const QJsonObject& answer) {
    const QJsonValue message = answer.value("retMsg");
    return message.isString() || message.isDouble() ? JsonValue::describe(message) : QString();
}
}  // namespace

VTLoginTool* VTLoginTool::shareLoginTool() {
    return SingleInstance<VTLoginTool>::get([] { return onMainThread(new VTLoginTool()); });
}

void VTLoginTool::resetForTesting() {
    SingleInstance<VTLoginTool>::reset();
}

void VTLoginTool::dropSignInsOnTheirWay() {
    api_.cancel();
    signingIn_ = 0;
    SessionRefusals::shared()->drop();
}

void VTLoginTool::LoginWithAccount(const QString& account, const QString& password,
                                   const Success& success, const Fail& fail, bool isShowHUD) {
    // Only this path hashes; the digest path sends what it is given.
    signIn(account, stringMD5::md5StringWithString(password), success, fail, isShowHUD, true);
}

void VTLoginTool::LoginWithAccountDigest(const QString& account, const QString& passwordDigest,
                                         const Success& success, const Fail& fail, bool isShowHUD) {
    signIn(account, passwordDigest, success, fail, isShowHUD, false);
}

void VTLoginTool::signIn(const QString& account, const QString& passwordDigest,
                         const Success& success, const Fail& fail, bool isShowHUD, bool typed) {
    networkingTool_ = VTNetworkingTool::sharedInstance();
    const QJsonObject parameters{{"mobile", account},
                                 {"passWord", passwordDigest},
                                 {"channelID", storedOrEmpty(StoredKey::kChannelID)},
                                 {"latitude", storedOrEmpty(StoredKey::kLatitude)},
                                 {"longitude", storedOrEmpty(StoredKey::kLongitude)}};
    // Raised before the request goes out, so the count covers it until its answer or failure
    // handler runs.
    ++signingIn_;
    api_.post("MobileUser/login", parameters)
        .overlay(isShowHUD)
        .signsIn()
        .answered([this, account, passwordDigest, success, fail, typed](const QJsonObject& answer) {
            --signingIn_;
            // Only a sign-in with a stored digest treats kWaitCode as an unreached back end; for a
            // typed password the same code goes on to the checks below.
            if (!typed && Envelope::code(answer) == QLatin1String(kWaitCode)) {
                // Not a refusal of the stored password: it is tried again later.
                emit unreached();
                if (fail) fail(kConnectError);
                return;
            }
            if (!Envelope::succeeded(answer)) {
                emit refused();
                if (fail) fail(refusalMessage(answer));
                return;
            }
            const QString userId = userIdOf(Envelope::payload(answer));
            if (userId.isEmpty()) {
                // A success without a user id cannot be signed in with.
                emit unreached();
                if (fail) fail(kConnectError);
                return;
            }
            // accepted carries the digest that was sent, never the typed password.
            emit accepted(account, passwordDigest);
            if (success) success(userId);
        })
        .fail([this, fail] {
            // A failed request is reported like a success without a user id: unreached, and
            // kConnectError to the caller.
            --signingIn_;
            emit unreached();
            if (fail) fail(kConnectError);
        });
}
