#pragma once
#include <QJsonValue>
#include <QString>

// How the app reads loosely typed JSON values of the back end.
namespace JsonValue {
// The text that a "%@" format makes of the value: number 0 -> "0", 1.5 -> "1.5",
// true -> "1", a string as is, null -> "<null>", missing -> "(null)"; arrays and
// objects give their compact JSON text.
QString describe(const QJsonValue& value);
// The describe text of a string, number or boolean; a null text for anything else (null,
// missing, arrays and objects).
QString scalarText(const QJsonValue& value);
// integerValue of a value: numbers truncate, strings read their leading integer
// ("12abc" -> 12, "abc" -> 0), booleans give 1 or 0, anything else 0.
qint64 integerValue(const QJsonValue& value);
double doubleValue(const QJsonValue& value);
bool boolValue(const QJsonValue& value);
// The same readings of a text.
qint64 integerValue(const QString& text);
double doubleValue(const QString& text);
}  // namespace JsonValue
