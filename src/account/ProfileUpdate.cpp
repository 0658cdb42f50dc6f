/*
 * Both sends share one request setup built by save: overlay, detached, and the success and failure
 * toasts. They differ only in what runs after the back end accepts the value.
 */
#include "account/ProfileUpdate.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "services/AppKeys.h"
#include "services/HUDTool.h"
#include "services/Sender.h"

namespace {
constexpr const char* kMethod = "User/updateDetailUsrMsg";

// The save with its overlay and toasts; the caller adds what an accepted save does.
Sender::Request& save(Sender::Request&& request) {
    return request.overlay()
        .detached()
        .doneToast("保存成功", HUDTool::kToastSeconds)
        .refusalText("保存失败,请重试!")
        .refusalSeconds(HUDTool::kToastSeconds);
}
}  // namespace

QJsonObject ProfileUpdate::parameters(const QString& key, const QJsonValue& value) {
    // The body carries the user id as a number; with nothing stored it is 0.
    const qint64 userId = storedInteger(StoredKey::kUserID);
    return QJsonObject{{"userId", userId}, {key, value}};
}

void ProfileUpdate::send(const Sender& api, const QString& key, const QJsonValue& value,
                         std::function<void()> saved) {
    // done runs only while the screen that owns api lives.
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
            // The top-of-stack check keeps a screen pushed over this editor from being popped by
            // mistake.
            NavigationController* navigation = screen->navigationController();
            if (navigation && navigation->topViewController() == screen)
                navigation->popViewController(true);
        });
}
