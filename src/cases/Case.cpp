/*
 * Reads the case id out of a grab's answer and derives the follow-up case that grabbing the same
 * task once more starts.
 */
#include "cases/Case.h"

#include "platform/JsonValue.h"

QString Case::grabbedInstanceId(const QJsonObject& result) {
    const QJsonValue id = result.value("instanceId");
    return id.isString() || id.isDouble() ? JsonValue::describe(id) : QString();
}

Case Case::onceMore(const QString& instanceId) const {
    Case next = *this;
    next.orderID = instanceId;
    next.nid = QStringLiteral("2");
    return next;
}
