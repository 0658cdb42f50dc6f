#pragma once
#include <QJsonValue>
#include <QString>

// Checks on the ids of a case before a request names them: a missing value reads "(null)"
// or "", whose integer value 0 would address no case at all.
namespace caseIds {
// A decimal integer text: "12", "-3", "0".
bool isNumber(const QString& text);
// A positive decimal id: "12".
bool isId(const QString& text);
// The new case's instance id that a grab answered: a text as it is, a number as its text;
// empty (no case) for a missing, null or otherwise typed value.
QString grabbedInstanceId(const QJsonValue& id);
}  // namespace caseIds
