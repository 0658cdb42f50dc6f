#include "platform/LaidOutLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCache>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>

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
// Rich texts laid out as a label lays them out, one for each text, font, alignment and
// width: rows of a list show the same few marked-up texts (a price and its unit) again and
// again.
constexpr int kKeptDocuments = 256;

QTextDocument* laidOutDocument(const QString& text, const QFont& font, Qt::Alignment alignment,
                               qreal width) {
    static QCache<QString, QTextDocument> documents(kKeptDocuments);
    const QString key = text + QChar(0) + font.key() + QChar(0) + QString::number(int(alignment)) +
                        QChar(0) + QString::number(width);
    if (QTextDocument* kept = documents.object(key)) return kept;
    auto* document = new QTextDocument;
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font);
    document->setHtml(text);
    QTextOption option = document->defaultTextOption();
    option.setAlignment(alignment);
    option.setWrapMode(QTextOption::ManualWrap);
    document->setDefaultTextOption(option);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(0);
    document->rootFrame()->setFrameFormat(frame);
    document->setTextWidth(width);
    documents.insert(key, document);
    return document;
}
}  // namespace

bool LaidOutLabel::isRichText() const {
    return textFormat() == Qt::RichText;
}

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
    if (textFormat() == Qt::MarkdownText) return false;
    // Links change how they are drawn as the pointer passes; a style sheet lends rich text
    // colours of its own.
    if (isRichText() && (text().contains(QLatin1String("<a"), Qt::CaseInsensitive) ||
                         style() != QApplication::style()))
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

void LaidOutLabel::paintRichText() {
    const QRect box = contentsRect();
    QTextDocument* document = laidOutDocument(text(), font(), alignment(), box.width());
    // Set in the box's height as a label sets its document.
    const qreal height = document->documentLayout()->documentSize().height();
    qreal y = 0;
    if (alignment() & Qt::AlignVCenter)
        y = std::max((box.height() - height) / 2, qreal(0));
    else if (alignment() & Qt::AlignBottom)
        y = std::max(box.height() - height, qreal(0));
    const QRect area = QRectF(box.x(), box.y() + y, box.width(), box.height()).toAlignedRect();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    if (foregroundRole() != QPalette::Text)
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    QPainter painter(this);
    drawFrame(&painter);
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), area.size()));
    document->documentLayout()->draw(&painter, context);
}

void LaidOutLabel::paintEvent(QPaintEvent* event) {
    // A text longer than the line could ever show is drawn cut to the line, as a Label draws it.
    if (!drawsItself() || overflowsItsLine(lineRect().width())) {
        Label::paintEvent(event);
        return;
    }
    if (isRichText()) {
        paintRichText();
        return;
    }
    layOut();
    const QRect box = contentsRect();
    // A line wider than the label (in whole pixels, as a label measures it) is drawn cut and
    // ended with "…", as a Label draws it.
    if (!oneLeftToRightLine_ || qRound(advance_) > box.width()) {
        Label::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    if (laidText_.isEmpty()) return;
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
    if (!QRectF(box).contains(
            QRectF(origin, QSizeF(layout_.lineAt(0).naturalTextWidth(), lineHeight_))))
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    layout_.draw(&painter, origin);
}
