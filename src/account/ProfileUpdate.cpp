#include "account/ProfileUpdate.h"

#include <QPointer>

#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/VTNetworkingTool.h"

namespace {
constexpr const char* kMethod = "User/updateDetailUsrMsg";
constexpr double kToastSeconds = 1.0;
}  // namespace

QJsonObject ProfileUpdate::parameters(const QString& key, const QJsonValue& value) {
    const qint64 userId = storedInteger(StoredKey::kUserID);
    return QJsonObject{{"userId", userId}, {key, value}};
}

void ProfileUpdate::send(const QString& key, const QJsonValue& value,
                         std::function<void(bool saved)> done) {
    VTNetworkingTool::sharedInstance()->post(
        kMethod, parameters(key, value), true, [done = std::move(done)](const QJsonObject& answer) {
            const bool saved = Envelope::succeeded(answer);
            HUDTool::showErrorOnTheWindow(saved ? "保存成功" : "保存失败,请重试!", kToastSeconds);
            if (done) done(saved);
        });
}

void ProfileUpdate::saveAndPop(ViewController* screen, const QString& key, const QJsonValue& value,
                               std::function<void()> saved) {
    QPointer<ViewController> self(screen);
    send(key, value, [self, saved = std::move(saved)](bool ok) {
        if (!ok) return;
        if (self && self->navigationController() &&
            self->navigationController()->topViewController() == self)
            self->navigationController()->popViewController(true);
        if (saved) saved();
    });
}
