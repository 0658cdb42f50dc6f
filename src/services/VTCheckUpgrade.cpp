#include "services/VTCheckUpgrade.h"

#include <QJsonObject>

#include "platform/JsonValue.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

void VTCheckUpgrade::upgradeYes(const UpgradeYes& yes, const NoUpdate& noUpdate) {
    netWorkingTool_ = VTNetworkingTool::sharedInstance();
    const QJsonObject parameters{{"type", 1}, {"versionCode", kVersionCode}};
    netWorkingTool_->post("Frame/checkUpgrade", parameters, isShowHud_,
                          [yes, noUpdate](const QJsonObject& answer) {
                              if (!Envelope::succeeded(answer)) return;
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
