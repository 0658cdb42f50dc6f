#include "platform/EmojiLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QMutex>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <algorithm>

namespace {

QRegularExpression compiled(const QString& pattern) {
    QRegularExpression expression(pattern);
    expression.optimize();
    return expression;
}

// The link patterns, compiled once for every label.
const QRegularExpression& linkPattern(bool mentionsAndTopics) {
    static const QString links = QStringLiteral(
        "((?:https?://|www\\.)[^\\s\\x{4e00}-\\x{9fa5}]+)"
        "|([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,})"
        "|(\\+?\\d[\\d-]{5,}\\d)");
    static const QRegularExpression plain = compiled(links);
    static const QRegularExpression withMentions =
        compiled(links + QStringLiteral("|(@[\\w\\x{4e00}-\\x{9fa5}]+)|(#[^#\\s]+#)"));
    return mentionsAndTopics ? withMentions : plain;
}

// Face patterns by their text, each compiled once.
QRegularExpression facePatternOf(const QString& pattern) {
    static QMutex mutex;
    static QHash<QString, QRegularExpression> patterns;
    const QMutexLocker lock(&mutex);
    auto it = patterns.find(pattern);
    if (it == patterns.end()) it = patterns.insert(pattern, compiled(pattern));
    return it.value();
}

void setUpDocument(QTextDocument* document, const QFont& font) {
    document->setDocumentMargin(0);
    QTextOption option;
    // Lines break where the Unicode line breaking rules allow, as Chinese is set: between
    // any two Han characters, but never before closing punctuation ("，", "。", "」") nor
    // after opening punctuation ("「", "（"); a run too long for a line breaks anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setDefaultFont(font);
}

struct Markup {
    QString html;
    QStringList links;
    int faces = 0;
};

void appendMarked(Markup& markup, const QString& plain, bool mentionsAndTopics) {
    qsizetype at = 0;
    for (auto it = linkPattern(mentionsAndTopics).globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        markup.html += plain.mid(at, match.capturedStart() - at).toHtmlEscaped();
        markup.links.append(match.captured());
        markup.html += QStringLiteral("<span style=\"color:#1E6FD9;\">%1</span>")
                           .arg(match.captured().toHtmlEscaped());
        at = match.capturedEnd();
    }
    markup.html += plain.mid(at).toHtmlEscaped();
}

// The text as the label's rich text: faces as pictures, links marked.
Markup markUp(const QString& text, const EmojiLabel::Style& style,
              const QRegularExpression& facePattern) {
    Markup markup;
    const int face = QFontMetrics(style.font).height();
    markup.html = QStringLiteral("<span style=\"color:%1; white-space:pre-wrap;\">")
                      .arg(style.color.name(QColor::HexArgb));
    qsizetype at = 0;
    if (facePattern.isValid() && !facePattern.pattern().isEmpty()) {
        for (auto it = facePattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const auto picture = style.faceTable.constFind(match.captured());
            if (picture == style.faceTable.constEnd()) continue;
            appendMarked(markup, text.mid(at, match.capturedStart() - at), style.mentionsAndTopics);
            markup.html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\">")
                               .arg(picture.value().toHtmlEscaped())
                               .arg(face);
            ++markup.faces;
            at = match.capturedEnd();
        }
    }
    appendMarked(markup, text.mid(at), style.mentionsAndTopics);
    markup.html += QStringLiteral("</span>");
    markup.html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return markup;
}

// What sizeThatFits tells of a text `ideal` wide and `height` high within `maxWidth`.
QSize fittingSize(qreal ideal, qreal height, int maxWidth) {
    return QSize(int(std::ceil(qMin<qreal>(ideal, maxWidth))), int(std::ceil(height)));
}

// How many UTF-16 units a piece of a laid out text holds at least before it ends at a line
// break; a document lays out a piece of this size in tens of milliseconds.
constexpr qsizetype kPieceLength = 64 * 1024;

// Makes the document's lines find their fonts anew where they are next drawn. A line keeps
// the font engines it was shaped with, and those belong to the thread that shaped it: they
// draw wrongly on another thread, race with the next text that thread shapes, and are freed
// with the thread. The glyphs and their places stay as they are.
void forgetFontEngines(QTextDocument* document) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (QTextLayout* layout = block.layout()) layout->setFont(layout->font());
}

// Texts up to this long (in UTF-16 units) keep their glyphs once they are drawn.
constexpr qsizetype kShapesKept = 4 * 1024;

// Makes the document's lines keep the glyphs they are shaped into at their next draw, for
// the draws after it; a line otherwise shapes its text again at every draw.
void keepShapes(QTextDocument* document) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (QTextLayout* layout = block.layout()) layout->setCacheEnabled(true);
}

// The text cut at line breaks into pieces of at least kPieceLength (the last may be shorter);
// the breaks between pieces are left out, as each piece starts a new line.
QStringList piecesOf(const QString& text) {
    QStringList pieces;
    qsizetype at = 0;
    while (text.size() - at > kPieceLength) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at + kPieceLength);
        if (end < 0) break;
        pieces.append(text.mid(at, end - at));
        at = end + 1;
    }
    pieces.append(at == 0 ? text : text.mid(at));
    return pieces;
}
}  // namespace

LaidOutText::LaidOutText() = default;
LaidOutText::~LaidOutText() = default;

EmojiLabel::EmojiLabel(QWidget* parent) : QWidget(parent), document_(new QTextDocument(this)) {
    setUpDocument(document_, font());
    setAttribute(Qt::WA_TranslucentBackground);
}

EmojiLabel::~EmojiLabel() = default;

void EmojiLabel::setFaceTable(const QHash<QString, QString>& table) {
    style_.faceTable = table;
    changed();
}

void EmojiLabel::setFacePattern(const QString& pattern) {
    if (pattern == style_.facePattern && facePattern_.pattern() == pattern) return;
    style_.facePattern = pattern;
    facePattern_ = facePatternOf(pattern);
    changed();
}

void EmojiLabel::setDetectsMentionsAndTopics(bool detects) {
    if (detects == style_.mentionsAndTopics) return;
    style_.mentionsAndTopics = detects;
    changed();
}

void EmojiLabel::setTextFont(const QFont& font) {
    setFont(font);
    style_.font = font;
    document_->setDefaultFont(font);
    changed();
}

void EmojiLabel::setTextColor(const QColor& color) {
    if (color == style_.color) return;
    style_.color = color;
    changed();
}

void EmojiLabel::setStyle(const Style& style) {
    setTextFont(style.font);
    setTextColor(style.color);
    setFacePattern(style.facePattern);
    setFaceTable(style.faceTable);
    setDetectsMentionsAndTopics(style.mentionsAndTopics);
}

void EmojiLabel::setEmojiText(const QString& text) {
    text_ = text;
    laidOut_.reset();
    changed();
}

void EmojiLabel::setLaidOutText(std::shared_ptr<const LaidOutText> laidOut) {
    text_ = laidOut ? laidOut->text : QString();
    laidOut_ = std::move(laidOut);
    changed();
}

void EmojiLabel::changed() {
    stale_ = true;
    update();
}

QStringList EmojiLabel::links() const {
    if (laidOut_) return laidOut_->links;
    ensureBuilt();
    return links_;
}

int EmojiLabel::faceCount() const {
    if (laidOut_) return laidOut_->faces;
    ensureBuilt();
    return faces_;
}

void EmojiLabel::ensureBuilt() const {
    if (stale_ && !laidOut_) const_cast<EmojiLabel*>(this)->rebuild();
}

QString EmojiLabel::plainText() const {
    ensureBuilt();
    QString plain;
    if (laidOut_) {
        for (const LaidOutText::Piece& piece : laidOut_->pieces) {
            if (&piece != &laidOut_->pieces.front()) plain += QLatin1Char('\n');
            plain += piece.document->toPlainText();
        }
    } else {
        plain = document_->toPlainText();
    }
    // A paragraph break of the document is the line break of the text.
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return plain;
}

QStringList EmojiLabel::lines() const {
    ensureBuilt();
    QList<const QTextDocument*> documents;
    if (laidOut_) {
        for (const LaidOutText::Piece& piece : laidOut_->pieces)
            documents.append(piece.document.get());
    } else {
        layOut(width());
        documents.append(document_);
    }
    QStringList lines;
    for (const QTextDocument* document : std::as_const(documents)) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                lines.append(block.text().mid(line.textStart(), line.textLength()));
            }
        }
    }
    return lines;
}

void EmojiLabel::rebuild() {
    stale_ = false;
    Markup markup = markUp(text_, style_, facePattern_);
    links_ = std::move(markup.links);
    faces_ = markup.faces;
    document_->setHtml(markup.html);
}

void EmojiLabel::layOut(qreal width) const {
    // A new width lays the whole text out again: only when it differs.
    if (document_->textWidth() != width) document_->setTextWidth(width);
}

QSize EmojiLabel::sizeThatFits(int maxWidth) const {
    if (text_.isEmpty()) return QSize(0, 0);
    if (laidOut_ && laidOut_->maxWidth == maxWidth) return laidOut_->size;
    if (laidOut_) return QSize(0, 0);
    ensureBuilt();
    layOut(qMax(1, maxWidth));
    return fittingSize(document_->idealWidth(), document_->size().height(), maxWidth);
}

std::shared_ptr<const LaidOutText> EmojiLabel::layOutText(const QString& text, const Style& style,
                                                          int maxWidth, QThread* owner) {
    auto laidOut = std::make_shared<LaidOutText>();
    laidOut->text = text;
    laidOut->maxWidth = maxWidth;
    laidOut->font = style.font;
    const QRegularExpression facePattern = facePatternOf(style.facePattern);
    qreal ideal = 0;
    qreal height = 0;
    for (const QString& pieceText : piecesOf(text)) {
        Markup markup = markUp(pieceText, style, facePattern);
        laidOut->links += std::move(markup.links);
        laidOut->faces += markup.faces;
        auto document = std::make_unique<QTextDocument>();
        setUpDocument(document.get(), style.font);
        document->setHtml(markup.html);
        if (!text.isEmpty()) {
            document->setTextWidth(qMax(1, maxWidth));
            ideal = qMax(ideal, document->idealWidth());
            // The layout itself is built when it is first asked for.
            document->documentLayout()->documentSize();
        }
        const qreal top = height;
        const qreal pieceHeight = document->size().height();
        height += pieceHeight;
        if (owner && owner != QThread::currentThread()) {
            forgetFontEngines(document.get());
            document->moveToThread(owner);
        }
        if (text.size() <= kShapesKept) keepShapes(document.get());
        laidOut->pieces.push_back({std::move(document), top, pieceHeight});
    }
    if (!text.isEmpty()) laidOut->size = fittingSize(ideal, height, maxWidth);
    return laidOut;
}

void EmojiLabel::paintEvent(QPaintEvent* event) {
    ensureBuilt();
    QPainter painter(this);
    if (!laidOut_) {
        layOut(width());
        document_->drawContents(&painter, QRectF(event->rect()));
        return;
    }
    // Only the pieces within the rectangle are drawn. They lie one under the other: the first
    // of them is found by its bottom among the hundreds of pieces of a text of megabytes,
    // without asking the others for anything.
    const QRectF rect(event->rect());
    const std::vector<LaidOutText::Piece>& pieces = laidOut_->pieces;
    for (auto it = std::lower_bound(pieces.cbegin(), pieces.cend(), rect.top(),
                                    [](const LaidOutText::Piece&piece, qreal top) {
                                        return piece.top + piece.height < top;
                                    });
         it != pieces.cend() && it->top <= rect.bottom(); ++it) {
        const LaidOutText::Piece& piece = *it;
        painter.save();
        painter.translate(0, piece.top);
        piece.document->drawContents(&painter, rect.translated(0, -piece.top));
        painter.restore();
    }
}
