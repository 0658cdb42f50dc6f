#include "services/MessagStateRequestTool.h"

#include <QCoreApplication>

#include "platform/JsonValue.h"
#include "platform/NotificationCenter.h"
#include "platform/Singletons.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

namespace {
MessagStateRequestTool*& instance() {
    static MessagStateRequestTool* value = nullptr;
    return value;
}
}  // namespace

MessagStateRequestTool* MessagStateRequestTool::sharedInstance() {
    if (!instance()) {
        instance() = new MessagStateRequestTool();
        instance()->moveToThread(QCoreApplication::instance()->thread());
        Singletons::registerReset(&MessagStateRequestTool::resetForTesting);
    }
    return instance();
}

void MessagStateRequestTool::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

qint64 MessagStateRequestTool::unreadCount(const QVariant& posted) {
    return JsonValue::integerValue(QJsonValue::fromVariant(posted));
}

void MessagStateRequestTool::requestMsgState() {
    const qint64 userId = storedInteger(StoredKey::kUserID);
    VTNetworkingTool::sharedInstance()->post(
        "News/number", {{"userId", userId}}, false, [](const QJsonObject& answer) {
            const QJsonValue payload = Envelope::payload(answer);
            if (!Envelope::succeeded(answer) || !payload.isObject()) return;
            const QJsonValue unread = payload.toObject().value("unreadNum");
            NotificationCenter::defaultCenter().post(NotificationName::kMessageUnreadState,
                                                     unread.toVariant());
        });
}
