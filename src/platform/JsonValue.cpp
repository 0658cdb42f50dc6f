/*
 * Converts JSON values leniently. describe renders any value as display text, and scalarText does
 * so only for strings, numbers and booleans. The integer, double and boolean readers accept
 * numbers, booleans and strings, read a string's leading numeric part, and fall back to 0 or
 * false.
 */
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {
QString describeNumber(double d) {
    // Whole finite values below about 9e15 print without fraction or exponent (3.0 gives "3");
    // others take the shortest form that reads back the same (2.5 gives "2.5").
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}
}  // namespace

namespace JsonValue {
QString describe(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return QStringLiteral("<null>");
        case QJsonValue::Undefined:
            return QStringLiteral("(null)");
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QJsonValue::Double:
            return describeNumber(value.toDouble());
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Array:
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object:
            return QString::fromUtf8(
                QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return QString();
}

QString scalarText(const QJsonValue& value) {
    if (value.isString() || value.isDouble() || value.isBool()) return describe(value);
    return QString();
}

qint64 integerValue(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    qint64 result = 0;
    const qint64 limit = std::numeric_limits<qint64>::max() / 10;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        const int digit = text[i].unicode() - '0';
        // limit is 922337203685477580, so at that value only a last digit up to 7 fits:
        // "9223372036854775808" returns the maximum and its negative the minimum.
        if (result > limit || (result == limit && digit > 7))
            return negative ? std::numeric_limits<qint64>::min()
                            : std::numeric_limits<qint64>::max();
        result = result * 10 + digit;
        ++i;
    }
    return negative ? -result : result;
}

double doubleValue(const QString& text) {
    const QString trimmed = text.trimmed();
    // The longest leading part that reads as a number.
    int end = 0;
    const int n = trimmed.size();
    if (end < n && (trimmed[end] == '+' || trimmed[end] == '-')) ++end;
    bool digits = false, dot = false, exponent = false;
    while (end < n) {
        const QChar c = trimmed[end];
        if (c.isDigit()) {
            digits = true;
        } else if (c == '.' && !dot && !exponent) {
            dot = true;
        } else if ((c == 'e' || c == 'E') && digits && !exponent && end + 1 < n &&
                   (trimmed[end + 1].isDigit() ||
                    ((trimmed[end + 1] == '-' || trimmed[end + 1] == '+') && end + 2 < n &&
                     trimmed[end + 2].isDigit()))) {
            exponent = true;
            ++end;
        } else {
            break;
        }
        ++end;
    }
    // Nothing, a lone sign or a lone dot gives 0.
    if (!digits) return 0.0;
    bool ok = false;
    const double d = trimmed.left(end).toDouble(&ok);
    return ok ? d : 0.0;
}

qint64 integerValue(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return value.toBool() ? 1 : 0;
        case QJsonValue::Double: {
            const double d = value.toDouble();
            if (!std::isfinite(d)) return 0;
            // Values beyond the bounds clamp; others truncate toward zero, so -2.9 gives -2.
            if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
            if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
            return static_cast<qint64>(d);
        }
        case QJsonValue::String:
            return integerValue(value.toString());
        default:
            return 0;
    }
}

double doubleValue(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return value.toBool() ? 1.0 : 0.0;
        case QJsonValue::Double:
            return value.toDouble();
        case QJsonValue::String:
            return doubleValue(value.toString());
        default:
            return 0.0;
    }
}

bool boolValue(const QJsonValue& value) {
    if (value.isString()) {
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) return false;
        const QChar c = s[0].toLower();
        // Only the first character counts, in either case: "Yes", "true" and "7" are true, "no"
        // and "0" false.
        return c == 'y' || c == 't' || (c >= '1' && c <= '9');
    }
    // A number is true when nonzero as a double, so 0.5 is true though its integer value is 0.
    return integerValue(value) != 0 || (value.isDouble() && value.toDouble() != 0.0);
}
}  // namespace JsonValue
