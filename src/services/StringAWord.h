#pragma once
#include <QString>

namespace stringAWord {
// The index letters in the order an indexed list shows its sections.
inline const QString kIndexLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ#");

// The index letter of a name, for sorting and grouping: the upper-cased first letter of
// the Mandarin reading when the name starts with a Chinese character (北京 -> B), else
// the first character itself, upper-cased (beijing -> B, 123 -> 1). Empty for an empty
// name.
QString AWordOfString(const QString& text);
}  // namespace stringAWord
