#include "services/VTCheckUpgrade.h"

#include <QJsonObject>

#include "platform/JsonValue.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

void VTCheckUpgrade::upgradeYes(const UpgradeYes& yes, const NoUpdate& noUpdate) {
    netWorkingTool_ = VTNetworkingTool::sharedInstance();
    const QJsonObject parameters{{"type", 1}, {"versionCode", kVersionCode}};
    // The blocks are the caller's: the check runs to its end also when this object went first.
    api_.post("Frame/checkUpgrade", parameters)
        .overlay(isShowHud_)
        .detached()
        // A refused check shows nothing and calls neither block.
        .answered([](const QJsonObject&) {})
        .doneEvenIfGone([yes, noUpdate](const QJsonObject& answer) {
            const QJsonObject info = Envelope::payload(answer).toObject();
            const QJsonValue status = info.value("status");
            if (status.isDouble() && status.toDouble() == 1) {
                if (!yes) return;
                const QJsonValue name = info.value("versionName");
                yes(JsonValue::describe(info.value("isForceUpgrade")) == "1",
                    name.isString() ? name.toString() : QString());
            } else if (noUpdate) {
                noUpdate();
            }
        });
}
