#pragma once
#include <QString>

// The chat's small helpers: the time text under each message and two text checks.
class Util {
public:
    // The time text of a creation time in milliseconds since 1970 UTC (a decimal text):
    // "N 秒前" under a minute ago, "N 分钟前" under an hour ago, else "yyyy-MM-dd HH:mm" in
    // the local zone. A time in the future counts as long ago.
    static QString showChatTime(const QString& milliseconds);
    static bool validateEmail(const QString& text);
    static bool validatePhone(const QString& text);
    // The leading decimal number of a text (blanks before it skipped, an optional sign),
    // 0 when there is none and the nearest limit when it is out of range.
    static qint64 longLongValue(const QString& text);
};
