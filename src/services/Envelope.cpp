/*
 * Reads the back end's answer fields as text and treats an answer as a success only when its code
 * text is "0".
 */
#include "services/Envelope.h"

#include "platform/JsonValue.h"

namespace Envelope {
QString code(const QJsonObject& answer) {
    return JsonValue::describe(answer.value("retCode"));
}
bool succeeded(const QJsonObject& answer) {
    return code(answer) == QLatin1String("0");
}
QString message(const QJsonObject& answer) {
    return JsonValue::describe(answer.value("retMsg"));
}
QJsonValue payload(const QJsonObject& answer) {
    return answer.value("retObj");
}
bool refusedForNoSession(const QJsonObject& answer) {
    // Matches the exact message text, and only on a failed answer.
    return !succeeded(answer) && message(answer) == QStringLiteral("请先登录");
}
}  // namespace Envelope
