#include "platform/LabelLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <climits>

namespace {
// A glyph that shows is a pixel wide at the least, and a character that shows takes at most
// four UTF-16 units: a pair of surrogates, or a letter with its marks.
constexpr qsizetype kLineUnitsPerPixel = 4;
// Room for a few characters on a line too narrow to hold one.
constexpr qsizetype kLeastLineReach = 64;

qsizetype lineReach(int width) {
    return qsizetype(std::max(width, 0)) * kLineUnitsPerPixel + kLeastLineReach;
}

// Where a painter starts a new line of a plain text.
bool breaksTheLine(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// `text` with each of its lines that is wider than `width` (in whole pixels, as a label
// measures its text) ended with "…" within it; `text` itself when every line fits.
QString eachLineElided(const QFontMetrics& metrics, const QString& text, int width) {
    QString shown;
    bool elided = false;
    qsizetype start = 0;
    for (qsizetype end = 0; end <= text.size(); ++end) {
        if (end < text.size() && !breaksTheLine(text.at(end))) continue;
        const QString line = text.mid(start, end - start);
        if (metrics.horizontalAdvance(line) > width) {
            shown += metrics.elidedText(line, Qt::ElideRight, width);
            elided = true;
        } else {
            shown += line;
        }
        if (end < text.size()) shown += text.at(end);
        start = end + 1;
    }
    return elided ? shown : text;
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

QString LabelLine::cut(const QString& text, const QFontMetrics& metrics, const QSize& size) {
    const int spacing = std::max(1, metrics.lineSpacing());
    const qint64 lines = std::max(1, (size.height() + spacing - 1) / spacing);
    const qint64 reach = std::min<qint64>(qint64(size.width()) * lines, INT_MAX);
    return cut(text, int(reach));
}

int LabelLine::advance(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(cut(text, width));
}

QRect LabelLine::boundingRect(const QFontMetrics& metrics, const QRect& box, int flags,
                              const QString& text) {
    return metrics.boundingRect(box, flags, cut(text, metrics, box.size()));
}

QString LabelLine::fitted(const QFontMetrics& metrics, const QString& text, int width) {
    if (overflows(text, width)) return metrics.elidedText(cut(text, width), Qt::ElideRight, width);
    return eachLineElided(metrics, text, width);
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
    shown_ = fitted(label.fontMetrics(), text, width);
    return shown_;
}
