/*
 * Turns the identity answer into stored defaults. Scalar JSON values become text; a present value
 * is written and an absent one removes its key.
 */
#include "shell/RoleAnswer.h"

#include "platform/JsonValue.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/HUDTool.h"
#include "services/Role.h"

namespace {
// The text of a scalar JSON value; other values have none.
std::optional<QString> textOf(const QJsonValue& value) {
    // Numbers and booleans count as text too. Arrays, objects, null and undefined give nullopt.
    if (value.isString() || value.isDouble() || value.isBool()) return JsonValue::describe(value);
    return std::nullopt;
}

void storeOrRemove(const std::optional<QString>& text, const QString& key) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (text)
        defaults.setObject(*text, key);
    else
        defaults.removeObjectForKey(key);
}
}  // namespace

namespace RoleAnswer {
QString store(const QJsonValue& retObj) {
    const QJsonObject object = retObj.toObject();
    std::optional<QString> type = textOf(object.value("type"));
    // A lower-case "no" from the answer is stored as Role::kNone.
    if (type == QLatin1String("no")) type = QString::fromLatin1(Role::kNone);
    storeOrRemove(type, StoredKey::kType);
    // compId is touched only for the compB type; other types leave any stored compId as it was.
    if (type == QLatin1String(Role::kCompB))
        storeOrRemove(textOf(object.value("compId")), StoredKey::kCompId);
    UserDefaults::standardUserDefaults().synchronize();
    // A missing type removes the stored one and returns an empty string.
    return type.value_or(QString());
}

void showRefusal(const QJsonObject& answer) {
    const std::optional<QString> message = textOf(answer.value("retMsg"));
    // An empty or missing message shows no toast.
    if (message && !message->isEmpty()) HUDTool::showErrorOnTheWindow(*message, 1.0);
}

qint64 storedUserId() {
    return storedInteger(StoredKey::kUserID);
}
}  // namespace RoleAnswer
