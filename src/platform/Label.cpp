#include "platform/Label.h"

#include <QPainter>
#include <QStyle>

namespace {
// Wider than any window the app is shown in: a text too long for such a line is measured cut.
constexpr int kWidestLine = 4096;
}  // namespace

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

Label::Label(const QString& text, QWidget* parent) : Label(parent) {
    QLabel::setText(text);
}

void Label::setText(const QString& text) {
    showText(Qt::PlainText, text);
}

void Label::setMarkup(const QString& markup) {
    showText(Qt::RichText, markup);
}

void Label::showText(Qt::TextFormat format, const QString& text) {
    if (textFormat() != format) {
        // A label given a new format lays out its text again in it: the text shown so far
        // goes first, never read in the other format.
        clear();
        setTextFormat(format);
    }
    QLabel::setText(text);
}

bool Label::overflowsItsLine(int width) const {
    return textFormat() == Qt::PlainText && !wordWrap() && LabelLine::overflows(text(), width);
}

QSize Label::sizeHint() const {
    if (!overflowsItsLine(kWidestLine)) return QLabel::sizeHint();
    // As a QLabel measures its plain text, on the line cut.
    const QString shown = hintLine_.elided(*this, kWidestLine);
    const int m = margin();
    const QMargins contents = contentsMargins();
    const QSize line(fontMetrics().horizontalAdvance(shown), fontMetrics().height());
    return (line + QSize(2 * m + contents.left() + contents.right(),
                         2 * m + contents.top() + contents.bottom()))
        .expandedTo(minimumSize());
}

QSize Label::minimumSizeHint() const {
    // A line of plain text needs all of its width.
    return overflowsItsLine(kWidestLine) ? sizeHint() : QLabel::minimumSizeHint();
}

QRect Label::lineRect() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

const QString& Label::elidedLine() const {
    return line_.elided(*this, lineRect().width());
}

void Label::drawLine(const QString& shown) {
    QPainter painter(this);
    drawFrame(&painter);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                      (isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight) |
                      (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&painter, lineRect(), flags, palette(), isEnabled(), shown,
                          foregroundRole());
}

QString Label::wrappedCut() const {
    if (textFormat() != Qt::PlainText || !wordWrap()) return text();
    return LabelLine::cut(text(), fontMetrics(), lineRect().size());
}

void Label::paintEvent(QPaintEvent* event) {
    if (textFormat() == Qt::PlainText && !wordWrap()) {
        const QString& shown = elidedLine();
        if (shown != text())
            drawLine(shown);
        else
            QLabel::paintEvent(event);
        return;
    }
    const QString wrapped = wrappedCut();
    if (wrapped.size() != text().size())
        drawLine(wrapped);
    else
        QLabel::paintEvent(event);
}
