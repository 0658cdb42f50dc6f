#include "services/MoneyText.h"

#include "platform/JsonValue.h"

namespace {
// Adds one to a text of decimal digits, carrying to the left ("199" -> "200", "99" -> "100").
QString incremented(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return "1" + digits;
}
}  // namespace

namespace moneyText {
QString twoDecimals(const QJsonValue& value) {
    if (value.isDouble() || value.isString()) return twoDecimals(JsonValue::describe(value));
    return "0.00";
}

QString twoDecimals(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    QString whole;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) whole += t[i++];
    QString fraction;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) fraction += t[i++];
    }
    if (whole.isEmpty() && fraction.isEmpty()) return "0.00";
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        // A number in exponent form is far from any amount of money; its double is exact
        // enough to show.
        return QString::number(JsonValue::doubleValue(t), 'f', 2);
    }
    const bool roundUp = fraction.size() > 2 && fraction[2] >= u'5';
    fraction = fraction.leftJustified(2, u'0', true);
    QString digits = (whole.isEmpty() ? QString("0") : whole) + fraction;
    if (roundUp) digits = incremented(digits);
    // Leading zeros of the whole part go, one stays before the point.
    qsizetype start = 0;
    while (start < digits.size() - 3 && digits[start] == u'0') ++start;
    digits = digits.mid(start);
    const bool zero = digits.count(u'0') == digits.size();
    return (negative && !zero ? "-" : "") + digits.left(digits.size() - 2) + "." + digits.right(2);
}
}  // namespace moneyText
