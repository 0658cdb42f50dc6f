#include "services/MessagStateRequestTool.h"

#include "platform/JsonValue.h"
#include "platform/NotificationCenter.h"
#include "platform/SingleInstance.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"

MessagStateRequestTool* MessagStateRequestTool::sharedInstance() {
    return SingleInstance<MessagStateRequestTool>::get(
        [] { return onMainThread(new MessagStateRequestTool()); });
}

void MessagStateRequestTool::resetForTesting() {
    SingleInstance<MessagStateRequestTool>::reset();
}

qint64 MessagStateRequestTool::unreadCount(const QVariant& posted) {
    return JsonValue::integerValue(QJsonValue::fromVariant(posted));
}

void MessagStateRequestTool::requestMsgState() {
    const qint64 userId = storedInteger(StoredKey::kUserID);
    api_.post("News/number", {{"userId", userId}}).answered([](const QJsonObject& answer) {
        const QJsonValue payload = Envelope::payload(answer);
        if (!Envelope::succeeded(answer) || !payload.isObject()) return;
        const QJsonValue unread = payload.toObject().value("unreadNum");
        NotificationCenter::defaultCenter().post(NotificationName::kMessageUnreadState,
                                                 unread.toVariant());
    });
}
