/*
 * Lays out styled text in a QTextDocument and turns presses on selectable ranges into a highlight
 * and a handler call. setText and setRangeColor rebuild the document, while resizeEvent and
 * heightForWidth keep its text width in step with the widget. A press records the range under the
 * point and a later move marks the touch as dragged. A release calls the handler only when the
 * same range is still under the point and the touch never moved.
 */
#include "platform/TappableRangeLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

TappableRangeLabel::TappableRangeLabel(QWidget* parent) : QWidget(parent) {
    // No margin, so document coordinates equal widget coordinates, which rangeAt and rectForRange
    // rely on.
    document_.setDocumentMargin(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TappableRangeLabel::setText(const QString& text, const QFont& font, const QColor& color,
                                 qreal lineSpacing) {
    text_ = text;
    font_ = font;
    color_ = color;
    lineSpacing_ = lineSpacing;
    // A new text drops earlier colours, selectable ranges and any pressed range, since their
    // positions counted the old text.
    colours_.clear();
    ranges_.clear();
    pressed_ = -1;
    rebuild();
}

void TappableRangeLabel::setRangeColor(const Range& range, const QColor& color) {
    colours_.append({range, color});
    rebuild();
}

void TappableRangeLabel::setSelectableRanges(const QList<Range>& ranges, const QColor& highlight) {
    ranges_ = ranges;
    highlight_ = highlight;
    update();
}

QColor TappableRangeLabel::colorAt(int position) const {
    QColor colour = color_;
    // Later ranges win, as in rebuild's merging: with {0,5} red and {2,2} blue, position 3 is
    // blue.
    for (const auto& [range, c] : colours_)
        if (position >= range.start && position < range.start + range.length) colour = c;
    return colour;
}

void TappableRangeLabel::rebuild() {
    measuredWidth_ = -1;
    document_.clear();
    document_.setDefaultFont(font_);
    QTextCursor cursor(&document_);
    QTextBlockFormat block;
    block.setLineHeight(lineSpacing_, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat plain;
    plain.setFont(font_);
    plain.setForeground(color_);
    cursor.insertText(text_, plain);
    for (const auto& [range, colour] : colours_) {
        QTextCursor part(&document_);
        // Clamping keeps a range that runs past the text inside the document; a range wholly past
        // the end selects nothing.
        part.setPosition(std::clamp(range.start, 0, int(text_.size())));
        part.setPosition(std::clamp(range.start + range.length, 0, int(text_.size())),
                         QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(colour);
        part.mergeCharFormat(format);
    }
    document_.setTextWidth(width());
    updateGeometry();
    update();
}

int TappableRangeLabel::heightForWidth(int width) const {
    if (width == measuredWidth_) return measuredHeight_;
    // Lays out at the asked width only when needed, then restores the widget's own width for
    // painting and hit-testing: asked 320 while laid out at 300, it measures at 320, caches it and
    // goes back to 300.
    const bool laidOutSo = document_.textWidth() == width;
    if (!laidOutSo) document_.setTextWidth(width);
    measuredHeight_ = int(std::ceil(document_.size().height()));
    measuredWidth_ = width;
    if (!laidOutSo) document_.setTextWidth(this->width());
    return measuredHeight_;
}

QSize TappableRangeLabel::sizeHint() const {
    return {width(), heightForWidth(width())};
}

QRect TappableRangeLabel::rectForRange(const Range& range) const {
    QTextCursor cursor(&document_);
    cursor.setPosition(std::clamp(range.start, 0, int(text_.size())));
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    const int inBlock = cursor.position() - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) return {};
    const QPointF origin = document_.documentLayout()->blockBoundingRect(block).topLeft();
    const qreal x = line.cursorToX(inBlock);
    // The end is cut at the line's last character, so a wrapping range gives only its first-line
    // part; a zero width is widened to one pixel.
    const qreal end =
        line.cursorToX(std::min(inBlock + range.length, line.textStart() + line.textLength()));
    return QRectF(origin.x() + x, origin.y() + line.y(), std::max<qreal>(end - x, 1), line.height())
        .toRect();
}

int TappableRangeLabel::rangeAt(const QPoint& point) const {
    // ExactHit gives -1 off the characters, so empty space hits no range; the first listed range
    // containing the position wins.
    const int position = document_.documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0) return -1;
    for (int i = 0; i < ranges_.size(); ++i)
        if (position >= ranges_[i].start && position < ranges_[i].start + ranges_[i].length)
            return i;
    return -1;
}

void TappableRangeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (pressed_ >= 0 && pressed_ < ranges_.size()) {
        const Range range = ranges_[pressed_];
        QTextCursor cursor(&document_);
        // Highlight each character's box of the touched range.
        for (int i = range.start; i < range.start + range.length; ++i)
            painter.fillRect(rectForRange({i, 1}), highlight_);
    }
    document_.drawContents(&painter);
}

void TappableRangeLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    document_.setTextWidth(width());
}

void TappableRangeLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = rangeAt(event->position().toPoint());
    pressPoint_ = event->position().toPoint();
    moved_ = false;
    if (pressed_ < 0) {
        // Ignored so the press reaches the parent, for example a table cell taking the tap.
        event->ignore();
        return;
    }
    update();
}

void TappableRangeLabel::mouseMoveEvent(QMouseEvent* event) {
    // Moving more than four pixels (Manhattan length) marks the touch as a drag until the next
    // press.
    if ((event->position().toPoint() - pressPoint_).manhattanLength() > 4) moved_ = true;
}

void TappableRangeLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The highlight clears on every release, whether or not it counts as a tap.
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    if (pressed < 0 || moved_ || rangeAt(event->position().toPoint()) != pressed) return;
    const Range range = ranges_[pressed];
    if (handler_) handler_(range, text_.mid(range.start, range.length));
}
