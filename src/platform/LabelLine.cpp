#include "platform/LabelLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {
// A glyph that shows is a pixel wide at the least, and a character that shows takes at most
// four UTF-16 units: a pair of surrogates, or a letter with its marks.
constexpr qsizetype kLineUnitsPerPixel = 4;
// Room for a few characters on a line too narrow to hold one.
constexpr qsizetype kLeastLineReach = 64;

qsizetype lineReach(int width) {
    return qsizetype(std::max(width, 0)) * kLineUnitsPerPixel + kLeastLineReach;
}
}  // namespace

bool LabelLine::overflows(const QString& text, int width) {
    return text.size() > lineReach(width);
}

QString LabelLine::cut(const QString& text, int width) {
    if (!overflows(text, width)) return text;
    qsizetype end = lineReach(width);
    // A pair of surrogates stays whole.
    if (text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end) + QChar(0x2026);
}

const QString& LabelLine::elided(const QLabel& label, int width) {
    const QString text = label.text();
    const QFont& font = label.font();
    const bool kept = width == width_ && text.constData() == text_.constData() &&
                      text.size() == text_.size() && font == font_;
    if (kept) return shown_;
    text_ = text;
    font_ = font;
    width_ = width;
    shown_ = label.fontMetrics().elidedText(cut(text, width), Qt::ElideRight, width);
    return shown_;
}
