#include "services/StringAWord.h"

#include "services/PinyinInitials.h"

namespace stringAWord {
QString AWordOfString(const QString& text) {
    if (text.isEmpty()) return QString();
    const char16_t c = text.at(0).unicode();
    QChar letter;
    if (c >= pinyinInitials::kFirst && c <= pinyinInitials::kLast)
        letter = QLatin1Char(pinyinInitials::kTable[c - pinyinInitials::kFirst]);
    else
        // The low eight bits of the unit, read as a Latin-1 character.
        letter = QLatin1Char(char(c & 0xFF));
    return QString(letter).toUpper();
}
}  // namespace stringAWord
