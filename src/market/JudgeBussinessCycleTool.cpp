#include "market/JudgeBussinessCycleTool.h"

#include <QJsonObject>
#include <QPointer>

#include "platform/JsonValue.h"
#include "platform/NotificationCenter.h"
#include "platform/Singletons.h"
#include "platform/UserDefaults.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

namespace {
JudgeBussinessCycleTool*& instance() {
    static JudgeBussinessCycleTool* value = nullptr;
    return value;
}
}  // namespace

JudgeBussinessCycleTool* JudgeBussinessCycleTool::shareJudgeTool() {
    if (!instance()) {
        instance() = new JudgeBussinessCycleTool();
        Singletons::registerReset(&JudgeBussinessCycleTool::resetForTesting);
    }
    return instance();
}

void JudgeBussinessCycleTool::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

void JudgeBussinessCycleTool::isUserLocationInBussinessCycle() {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QJsonObject parameters{
        {"citycode", JsonValue::integerValue(defaults.stringForKey("CityID"))},
        {"longitude", defaults.stringForKey("Longitude")},
        {"latitude", defaults.stringForKey("Latitude")},
    };
    const quint64 question = ++latestQuestion_;
    QPointer<JudgeBussinessCycleTool> self(this);
    VTNetworkingTool::sharedInstance()->post(
        "Frame/judgeLocation", parameters, false, [self, question](const QJsonObject& answer) {
            // An answer to an earlier question no longer describes the stored position.
            if (!self || question != self->latestQuestion_ || !Envelope::succeeded(answer)) return;
            const bool inside = JsonValue::integerValue(Envelope::payload(answer)) == 1;
            UserDefaults& defaults = UserDefaults::standardUserDefaults();
            defaults.setObject(inside ? "YES" : "NO", "IsInBussinessCycle");
            defaults.synchronize();
            NotificationCenter::defaultCenter().post("BussinessCycle");
        });
}
