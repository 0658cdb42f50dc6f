#include "platform/LaidOutLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>

namespace {
// As wide as a line without wrapping may be.
constexpr qreal kUnboundedWidth = 0x01000000;

// A text that draws as one line read left to right.
bool isOneLeftToRightLine(const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    }
    return !text.isRightToLeft();
}
}  // namespace

bool LaidOutLabel::drawsItself() const {
    if (!pixmap().isNull() || wordWrap() || margin() != 0 || !isEnabled() ||
        layoutDirection() != Qt::LeftToRight)
        return false;
    // A label indents its text from the edges it is aligned to; one without an indent of its
    // own does so when it has a frame.
    const bool indented = indent() > 0 || (indent() < 0 && frameWidth() > 0);
    if (indented && (alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignTop |
                                    Qt::AlignBottom | Qt::AlignLeading | Qt::AlignTrailing)))
        return false;
    const Qt::TextFormat format = textFormat();
    if (format == Qt::RichText || format == Qt::MarkdownText ||
        (format == Qt::AutoText && Qt::mightBeRichText(text())))
        return false;
    return true;
}

void LaidOutLabel::layOut() {
    const QString shown = text();
    const QFont shownFont = font();
    if (laidOut_ && shown == laidText_ && shownFont == laidFont_) return;
    laidOut_ = true;
    laidText_ = shown;
    laidFont_ = shownFont;
    oneLeftToRightLine_ = isOneLeftToRightLine(shown);
    layout_.clearLayout();
    if (!oneLeftToRightLine_ || shown.isEmpty()) return;
    // As a painter lays out a line of text for a rectangle: the font taken for this label,
    // no wrapping, left to right.
    layout_.setText(shown);
    layout_.setFont(QFont(shownFont, this));
    layout_.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout_.setTextOption(option);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    line.setLineWidth(kUnboundedWidth);
    line.setPosition(QPointF(0, 0));
    layout_.endLayout();
    advance_ = line.horizontalAdvance();
    lineHeight_ = line.ascent() + line.descent();
}

void LaidOutLabel::paintEvent(QPaintEvent* event) {
    if (!drawsItself()) {
        QLabel::paintEvent(event);
        return;
    }
    layOut();
    if (!oneLeftToRightLine_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    if (laidText_.isEmpty()) return;
    const QRect box = contentsRect();
    const int align = int(QStyle::visualAlignment(Qt::LeftToRight, alignment()));
    qreal x = 0;
    if (align & Qt::AlignRight)
        x = box.width() - advance_;
    else if (align & Qt::AlignHCenter)
        x = (box.width() - advance_) / 2;
    qreal y = 0;
    if (align & Qt::AlignBottom)
        y = box.height() - lineHeight_;
    else if (align & Qt::AlignVCenter)
        y = (box.height() - lineHeight_) / 2;
    const QPointF origin(box.x() + x, box.y() + y);
    // The text a label has no room for is cut at its edges.
    if (!QRectF(box).contains(QRectF(origin, QSizeF(layout_.lineAt(0).naturalTextWidth(),
                                                    lineHeight_))))
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    layout_.draw(&painter, origin);
}
