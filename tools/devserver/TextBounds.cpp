/*
 * Builds the refusal message for a text longer than its bound.
 */
#include "TextBounds.h"

std::optional<QString> overBound(const QString& text, TextBound bound) {
    if (text.size() <= bound.longest) return std::nullopt;
    return QString("%1不能超过%2个字").arg(QString::fromUtf8(bound.name)).arg(bound.longest);
}
