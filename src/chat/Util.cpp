/*
 * Parses decimal text and checks text against patterns for the chat. leadingInteger does the
 * parsing for both longLongValue and showChatTime; showChatTime turns the age of a timestamp into
 * seconds, minutes or a local date. The two validators anchor their pattern, so the whole text
 * must match, not just a part of it.
 */
#include "chat/Util.h"

#include <QDateTime>
#include <QRegularExpression>
#include <limits>

#include "platform/Clock.h"

namespace {
qint64 leadingInteger(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+')) {
        negative = text.at(i) == '-';
        ++i;
    }
    quint64 magnitude = 0;
    // The negative limit is one larger than the positive, so "-9223372036854775808" parses exactly
    // to the minimum instead of clamping.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i) {
        const quint64 digit = quint64(text.at(i).unicode() - '0');
        // The check runs before multiplying, so magnitude*10+digit never passes limit. E.g. at
        // 922337203685477580 a next digit 8 exceeds (limit-8)/10 = 922337203685477579, so the
        // value clamps to the limit and any digits after it are ignored.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

bool matchesWhole(const QString& pattern, const QString& text) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}
}  // namespace

qint64 Util::longLongValue(const QString& text) {
    return leadingInteger(text);
}

QString Util::showChatTime(const QString& milliseconds) {
    const qint64 t = leadingInteger(milliseconds);
    const quint64 now = quint64(Clock::now().toMSecsSinceEpoch());
    // E.g. a time 90000 ms before now gives d = 90000, which passes the 60000 bound and shows "1
    // 分钟前".
    const quint64 d = now - quint64(t);
    if (d < 60000) return QStringLiteral("%1 秒前").arg(d / 1000);
    if (d < 3600000) return QStringLiteral("%1 分钟前").arg(d / 60000);
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(t).toLocalTime();
    // A stamp outside QDateTime's range gives an invalid date, and the text is then empty.
    if (!when.isValid()) return QString();
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

bool Util::validateEmail(const QString& text) {
    return matchesWhole(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"), text);
}

bool Util::validatePhone(const QString& text) {
    // Only 4 to 15 ASCII digits pass; a plus sign, spaces or dashes fail.
    return matchesWhole(QStringLiteral("[0-9]{4,15}"), text);
}
