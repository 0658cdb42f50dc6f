#pragma once
#include <QJsonValue>
#include <QString>

// Amounts of money as the back end sends them (a number or a decimal text), shown with two
// decimals. The digits are rounded as decimal text, half away from zero, never through a
// binary float: "12.345" shows 12.35 and "0.285" shows 0.29.
namespace moneyText {
// The leading decimal number of the value's text with two decimals; a value without one
// (absent, null, "abc") gives "0.00".
QString twoDecimals(const QJsonValue& value);
QString twoDecimals(const QString& text);
}  // namespace moneyText
