#include "account/ProfileUpdate.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "services/AppKeys.h"
#include "services/Sender.h"

namespace {
constexpr const char* kMethod = "User/updateDetailUsrMsg";
constexpr double kToastSeconds = 1.0;

// The save with its overlay and toasts; the caller adds what an accepted save does.
Sender::Request& save(Sender::Request&& request) {
    return request.overlay()
        .detached()
        .doneToast("保存成功", kToastSeconds)
        .refusalText("保存失败,请重试!")
        .refusalSeconds(kToastSeconds);
}
}  // namespace

QJsonObject ProfileUpdate::parameters(const QString& key, const QJsonValue& value) {
    const qint64 userId = storedInteger(StoredKey::kUserID);
    return QJsonObject{{"userId", userId}, {key, value}};
}

void ProfileUpdate::send(const Sender& api, const QString& key, const QJsonValue& value,
                         std::function<void()> saved) {
    save(api.post(kMethod, parameters(key, value)))
        .done([saved = std::move(saved)](const QJsonObject&) {
            if (saved) saved();
        });
}

void ProfileUpdate::saveAndPop(ViewController* screen, const Sender& api, const QString& key,
                               const QJsonValue& value, std::function<void()> saved) {
    save(api.post(kMethod, parameters(key, value)))
        .doneEvenIfGone([saved = std::move(saved)](const QJsonObject&) {
            if (saved) saved();
        })
        .done([screen](const QJsonObject&) {
            NavigationController* navigation = screen->navigationController();
            if (navigation && navigation->topViewController() == screen)
                navigation->popViewController(true);
        });
}
