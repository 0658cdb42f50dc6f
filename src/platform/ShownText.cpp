/*
 * Shortens a text to a length, ending it with an ellipsis.
 */
#include "platform/ShownText.h"

namespace ShownText {
QString cut(const QString& text, qsizetype maxCharacters) {
    if (text.size() <= maxCharacters) return text;
    qsizetype keep = maxCharacters - 1;
    // With a limit of 5 it keeps 4 units, or 3 when unit 3 starts a surrogate pair.
    if (text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + QChar(0x2026);
}
}  // namespace ShownText
