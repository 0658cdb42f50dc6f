/*
 * Keeps the text in a QTextDocument whose width follows the widget's. setText lays the whole text
 * out in one format and drops earlier links, and setLinks then recolours ranges of that text.
 * paintEvent draws the document, and a mouse release hit-tests it to find the link under the
 * pointer. Heights are measured on a throwaway copy.
 */
#include "platform/HyperlinkLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>

namespace {
// The most characters a text holds between two places where a line may break for its lines
// to break between words. Laid out so, a run that fits no line is measured to its end again
// for every line it fills: a line of a megabyte would hold the window for minutes. A text
// with a longer run breaks its lines anywhere.
constexpr qsizetype kLongestRunBetweenWords = 1024;

bool hasRunLongerThanALine(const QString& text) {
    // A text no longer than the limit cannot hold a longer run, so the scan is skipped.
    if (text.size() <= kLongestRunBetweenWords) return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    // toNextBoundary gives -1 past the end. A 3000-character text with no break opportunity yields
    // its end, 3000, as the first boundary, and 3000 − 0 exceeds 1024.
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - last > kLongestRunBetweenWords) return true;
        last = at;
    }
    return false;
}
}  // namespace

HyperlinkLabel::HyperlinkLabel(QWidget* parent) : QWidget(parent) {
    document_.setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void HyperlinkLabel::setText(const QString& text, const QColor& color, const QFont& font,
                             qreal lineSpacing) {
    QTextOption option = document_.defaultTextOption();
    option.setWrapMode(hasRunLongerThanALine(text) ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_.setDefaultTextOption(option);
    document_.setPlainText(text);
    document_.setDefaultFont(font);
    QTextCursor cursor(&document_);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    format.setFont(font);
    cursor.mergeCharFormat(format);
    QTextBlockFormat block;
    block.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(block);
    // Link ranges are positions in the old text, so they go with it; setLinks has to come after
    // setText.
    links_.clear();
    document_.setTextWidth(width());
    updateGeometry();
    update();
}

void HyperlinkLabel::setLinks(const QList<Link>& links, const QColor& color) {
    links_ = links;
    for (const Link& link : links_) {
        QTextCursor cursor(&document_);
        cursor.setPosition(link.start);
        cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(color);
        // Only the foreground is merged, so a link keeps the font set by setText.
        cursor.mergeCharFormat(format);
    }
    update();
}

QColor HyperlinkLabel::colorAt(int position) const {
    QTextCursor cursor(const_cast<QTextDocument*>(&document_));
    // A cursor's char format is that of the character before it, so position + 1 reads the
    // character at position.
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

QRect HyperlinkLabel::rectForLink(int index) const {
    if (index < 0 || index >= links_.size()) return QRect();
    const int position = links_.at(index).start;
    const QTextBlock block = document_.findBlock(position);
    const QTextLayout* layout = block.layout();
    if (!layout) return QRect();
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) return QRect();
    const qreal x = line.cursorToX(inBlock);
    const qreal next = line.cursorToX(inBlock + 1);
    const QPointF origin = layout->position();
    return QRectF(origin.x() + x, origin.y() + line.y(), std::max<qreal>(1, next - x),
                  line.height())
        .toAlignedRect();
}

int HyperlinkLabel::heightForWidth(int width) const {
    QTextDocument measure;
    measure.setDocumentMargin(0);
    // The clone belongs to the local document and is freed with it, so document_'s own width stays
    // as the widget set it.
    QTextDocument* copy = document_.clone(&measure);
    copy->setTextWidth(width);
    return int(std::ceil(copy->size().height()));
}

QSize HyperlinkLabel::sizeHint() const {
    return QSize(width(), heightForWidth(width()));
}

void HyperlinkLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    document_.setTextWidth(width());
}

void HyperlinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    document_.drawContents(&painter, rect());
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // ExactHit gives -1 off the text, and ranges are half-open: a link at 4 with length 3 covers
    // 4, 5 and 6, and the first matching link wins.
    const int position = document_.documentLayout()->hitTest(event->position(), Qt::ExactHit);
    if (position < 0) return;
    for (const Link& link : links_) {
        if (position >= link.start && position < link.start + link.length) {
            if (tapHandler_) tapHandler_(link.address);
            return;
        }
    }
}
