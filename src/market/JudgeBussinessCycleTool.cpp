/*
 * Sends the stored city code and position to the server from one shared instance and stores
 * whether the position is inside a business circle. A counter ties each answer to its question, so
 * only the latest question's answer is stored and followed by the notification.
 */
#include "market/JudgeBussinessCycleTool.h"

#include <QJsonObject>

#include "platform/JsonValue.h"
#include "platform/NotificationCenter.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"

JudgeBussinessCycleTool* JudgeBussinessCycleTool::shareJudgeTool() {
    return SingleInstance<JudgeBussinessCycleTool>::get(
        [] { return new JudgeBussinessCycleTool(); });
}

void JudgeBussinessCycleTool::resetForTesting() {
    SingleInstance<JudgeBussinessCycleTool>::reset();
}

void JudgeBussinessCycleTool::isUserLocationInBussinessCycle() {
    const QJsonObject parameters{
        {"citycode", storedInteger(StoredKey::kCityID)},
        {"longitude", storedText(StoredKey::kLongitude)},
        {"latitude", storedText(StoredKey::kLatitude)},
    };
    // Example: questions 1 and 2 are sent. An answer to 1 arriving after 2 was sent finds
    // latestQuestion_ at 2 and is dropped.
    const quint64 question = ++latestQuestion_;
    api_.post("Frame/judgeLocation", parameters)
        .answered([this, question](const QJsonObject& answer) {
            // An answer to an earlier question no longer describes the stored position.
            if (question != latestQuestion_ || !Envelope::succeeded(answer)) return;
            // Only a payload of 1 means inside; any other value stores "NO".
            const bool inside = JsonValue::integerValue(Envelope::payload(answer)) == 1;
            UserDefaults& defaults = UserDefaults::standardUserDefaults();
            defaults.setObject(inside ? "YES" : "NO", StoredKey::kIsInBussinessCycle);
            defaults.synchronize();
            NotificationCenter::defaultCenter().post(NotificationName::kBussinessCycle);
        });
}
