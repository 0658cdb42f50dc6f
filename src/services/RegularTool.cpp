/*
 * Checks typed text against whole-text regular expressions, each built once per thread on first
 * use. The full identity-card check adds a weighted checksum, and decimalId parses a digit-only
 * text without any expression.
 */
#include "services/RegularTool.h"

#include <QRegularExpression>

namespace {
// An expression that must match the whole text. Each check keeps its own compiled once per
// thread (an expression may not be shared between threads): compiling costs some 20 us, far
// more than a match, and an address book checks thousands of numbers.
QRegularExpression wholeText(const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// A null text never matches.
bool matches(const QRegularExpression& expression, const QString& text) {
    if (text.isNull()) return false;
    return expression.match(text).hasMatch();
}

QString idCardPattern() {
    const QString area = "(1[1-5]|2[1-3]|3[1-7]|4[1-6]|5[0-4]|6[1-5]|82|[7-9]1)[0-9]{4}";
    const QString ordinaryDate = QString("%1%2").arg(
        "(19|20)[0-9]{2}",
        "(((0[13578]|1[02])(0[1-9]|[12][0-9]|3[01]))|((0[469]|11)(0[1-9]|[12][0-9]|30))|"
        "(02(0[1-9]|[1][0-9]|2[0-8])))");
    const QString leapDay = QString("%1%2").arg("(19|20)(0[48]|[2468][048]|[13579][26])", "0229");
    const QString date = QString("((%1)|(%2)|(%3))").arg(ordinaryDate, leapDay, "20000229");
    const QString tail = "[0-9]{3}[0-9Xx]";
    return area + date + tail;
}
}  // namespace

bool RegularTool::checkTelephoneNumber(const QString& text) {
    // For example "13812345678" passes as one 1, one 3 and nine digits.
    thread_local const QRegularExpression expression = wholeText(R"(^1+[34578]+\d{9})");
    return matches(expression, text);
}

bool RegularTool::checkIdentityCard(const QString& text) {
    if (text.isEmpty()) return false;
    thread_local const QRegularExpression expression = wholeText(R"(^(\d{14}|\d{17})(\d|[xX])$)");
    return matches(expression, text);
}

bool RegularTool::checkEmailStr(const QString& text) {
    thread_local const QRegularExpression expression =
        wholeText(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
    return matches(expression, text);
}

bool RegularTool::verifyIDCardNumber(const QString& text) {
    const QString number = text.trimmed();
    // The length is checked first, so the expression and the loop below only ever see 18
    // characters.
    if (number.size() != 18) return false;
    thread_local const QRegularExpression expression = wholeText(idCardPattern());
    if (!matches(expression, number)) return false;
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    // The first 17 characters are digits once the expression has matched, so each one gives a
    // value from 0 to 9.
    for (int i = 0; i < 17; ++i) sum += (number.at(i).unicode() - '0') * kWeights[i];
    const QString checks = "10X98765432";
    // The remainder picks the check character: 0 gives 1, 2 gives X and 10 gives 2; a lower-case x
    // is accepted by upper-casing.
    return checks.at(sum % 11) == number.at(17).toUpper();
}

std::optional<qint64> RegularTool::decimalId(const QString& text) {
    // At most 18 digits stay below the largest qint64, so the parse cannot overflow.
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    // Only ASCII digits pass; signs, blanks and other scripts' digits give none.
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toLongLong();
}
