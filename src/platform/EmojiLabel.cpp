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
#include <optional>
#include <utility>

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

// A run of a text drawn otherwise than as its characters: a face of the table, as its
// picture, or a link (no picture).
struct MarkedRun {
    qsizetype start = 0;
    qsizetype end = 0;
    QString picture;
};

// Where a text is marked: its marks in order, and every run the face pattern matches
// (drawn as a picture or not), which decides where the pattern finds its next face.
struct MarkedRuns {
    QList<MarkedRun> shown;
    QList<std::pair<qsizetype, qsizetype>> faceCodes;

    // Whether `at` lies inside a mark or a face code: a text cut there would mark its two
    // parts otherwise than the whole.
    bool cutsThrough(qsizetype at) const {
        const auto inside = [at](qsizetype start, qsizetype end) { return start < at && at < end; };
        return std::any_of(shown.cbegin(), shown.cend(),
                           [&](const MarkedRun& mark) { return inside(mark.start, mark.end); }) ||
               std::any_of(faceCodes.cbegin(), faceCodes.cend(),
                           [&](const auto& code) { return inside(code.first, code.second); });
    }
};

void appendLinks(MarkedRuns& marks, const QString& text, qsizetype from, qsizetype to,
                 bool mentionsAndTopics) {
    const QString plain = text.mid(from, to - from);
    for (auto it = linkPattern(mentionsAndTopics).globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        marks.shown.append({from + match.capturedStart(), from + match.capturedEnd(), {}});
    }
}

// The faces of the table in `text`, and the links in the text between them.
MarkedRuns marksOf(const QString& text, const EmojiLabel::Style& style,
                   const QRegularExpression& facePattern) {
    MarkedRuns marks;
    qsizetype at = 0;
    if (facePattern.isValid() && !facePattern.pattern().isEmpty()) {
        for (auto it = facePattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            marks.faceCodes.append({match.capturedStart(), match.capturedEnd()});
            const auto picture = style.faceTable.constFind(match.captured());
            if (picture == style.faceTable.constEnd()) continue;
            appendLinks(marks, text, at, match.capturedStart(), style.mentionsAndTopics);
            marks.shown.append({match.capturedStart(), match.capturedEnd(), picture.value()});
            at = match.capturedEnd();
        }
    }
    appendLinks(marks, text, at, text.size(), style.mentionsAndTopics);
    return marks;
}

struct Markup {
    QString html;
    QStringList links;
    int faces = 0;
    MarkedRuns marks;
};

// The text as the label's rich text: faces as pictures, links marked.
Markup markUp(const QString& text, const EmojiLabel::Style& style,
              const QRegularExpression& facePattern) {
    Markup markup;
    markup.marks = marksOf(text, style, facePattern);
    const int face = QFontMetrics(style.font).height();
    markup.html = QStringLiteral("<span style=\"color:%1; white-space:pre-wrap;\">")
                      .arg(style.color.name(QColor::HexArgb));
    qsizetype at = 0;
    for (const MarkedRun& mark : std::as_const(markup.marks.shown)) {
        markup.html += text.mid(at, mark.start - at).toHtmlEscaped();
        const QString marked = text.mid(mark.start, mark.end - mark.start);
        if (mark.picture.isEmpty()) {
            markup.links.append(marked);
            markup.html += QStringLiteral("<span style=\"color:#1E6FD9;\">%1</span>")
                               .arg(marked.toHtmlEscaped());
        } else {
            markup.html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\">")
                               .arg(mark.picture.toHtmlEscaped())
                               .arg(face);
            ++markup.faces;
        }
        at = mark.end;
    }
    markup.html += text.mid(at).toHtmlEscaped();
    markup.html += QStringLiteral("</span>");
    markup.html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return markup;
}

// What sizeThatFits tells of a text `ideal` wide and `height` high within `maxWidth`.
QSize fittingSize(qreal ideal, qreal height, int maxWidth) {
    return QSize(int(std::ceil(qMin<qreal>(ideal, maxWidth))), int(std::ceil(height)));
}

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

// How many UTF-16 units a piece of a laid out text holds at least before it ends at a line
// break; a document lays out a piece of this size in tens of milliseconds.
constexpr qsizetype kPieceLength = 64 * 1024;

// Lines longer than this (in UTF-16 units) are laid out in pieces cut where the line wraps:
// a document lays a line out in time that grows with the square of its longest runs without
// a place to break, over a minute for a megabyte of letters.
constexpr qsizetype kLongLine = 16 * 1024;
// How much of a long line is laid out at a time to find where its next piece ends.
constexpr qsizetype kLineWindow = 4 * 1024;

// A document for a piece of a text, `markup` laid out within `maxWidth`.
std::unique_ptr<QTextDocument> pieceDocument(const Markup& markup, const QFont& font,
                                             int maxWidth) {
    auto document = std::make_unique<QTextDocument>();
    setUpDocument(document.get(), font);
    document->setHtml(markup.html);
    document->setTextWidth(qMax(1, maxWidth));
    // The layout itself is built when it is first asked for.
    document->documentLayout()->documentSize();
    return document;
}

// Cuts a text into the pieces it is laid out in, one document each, one after another. A
// piece holds whole lines up to the first line break after kPieceLength units (the break
// left out: the next piece starts a new line). A line longer than kLongLine has pieces of its
// own, each ending where a wrapped line of it starts, outside any face or link: a document of
// the line's text from there lays out the lines that follow as the whole line's document
// would.
class TextPieces {
public:
    struct Piece {
        qsizetype start = 0;
        qsizetype end = 0;
        // Goes on with the line of the piece before instead of starting a line of its own.
        bool continuesLine = false;
        // For a piece cut where its line wraps, how far below its top the next piece's first
        // line starts, as a document of the whole line places it (a line holding a face's
        // picture reaches below that); none for a piece ending at a line break, whose
        // document's height it is.
        std::optional<qreal> nextLineTop;
    };

    // Once `stop` is asked, a long line is no longer cut: the layout stops before its rest.
    TextPieces(const QString& text, const EmojiLabel::Style& style,
               const QRegularExpression& facePattern, int maxWidth, std::stop_token stop)
        : text_(text),
          style_(style),
          facePattern_(facePattern),
          maxWidth_(maxWidth),
          stop_(std::move(stop)) {}

    // The next piece; none after the last.
    std::optional<Piece> next() {
        if (at_ > text_.size()) return std::nullopt;
        if (longLineEnd_ < 0) {
            const qsizetype lineEnd = endOfLine(at_);
            if (lineEnd - at_ <= kLongLine) return wholeLines();
            longLineEnd_ = lineEnd;
            longLineMarks_ = marksOf(text_.mid(at_, lineEnd - at_), style_, facePattern_);
            longLineStart_ = at_;
        }
        return pieceOfLongLine();
    }

private:
    qsizetype endOfLine(qsizetype from) const {
        const qsizetype end = text_.indexOf(QLatin1Char('\n'), from);
        return end < 0 ? text_.size() : end;
    }

    // The piece's end, the next piece starting after the line break there (or, at the
    // text's end, no piece after it).
    Piece endingAtBreak(qsizetype end, bool continuesLine = false) {
        const Piece piece{at_, end, continuesLine, std::nullopt};
        at_ = end + 1;
        return piece;
    }

    Piece wholeLines() {
        for (qsizetype lineStart = at_;;) {
            const qsizetype lineEnd = endOfLine(lineStart);
            // A long line that follows is laid out in pieces of its own.
            if (lineStart > at_ && lineEnd - lineStart > kLongLine)
                return endingAtBreak(lineStart - 1);
            if (lineEnd == text_.size() || lineEnd - at_ >= kPieceLength)
                return endingAtBreak(lineEnd);
            lineStart = lineEnd + 1;
        }
    }

    Piece pieceOfLongLine() {
        const Piece piece{at_, 0, at_ > longLineStart_, std::nullopt};
        for (qsizetype window = kLineWindow; longLineEnd_ - at_ > window && !stop_.stop_requested();
             window *= 2) {
            if (const auto cut = wrapBefore(at_ + window)) {
                at_ = cut->at;
                return {piece.start, cut->at, piece.continuesLine, cut->top};
            }
        }
        const qsizetype end = longLineEnd_;
        longLineEnd_ = -1;
        return endingAtBreak(end, piece.continuesLine);
    }

    // A wrapped line's start in the text, and its top in the layout.
    struct Cut {
        qsizetype at = 0;
        qreal top = 0;
    };

    // Where a piece of the long line from `at_` may end within the window up to `windowEnd`:
    // the start of a wrapped line of the window's own layout outside any face or link, but
    // not of the window's last two lines, whose breaks may depend on the text after the
    // window (a word running on past it, a face cut in two); none when there is no such line.
    std::optional<Cut> wrapBefore(qsizetype windowEnd) const {
        const QString window = text_.mid(at_, windowEnd - at_);
        const Markup markup = markUp(window, style_, facePattern_);
        const std::unique_ptr<QTextDocument> document =
            pieceDocument(markup, style_.font, maxWidth_);
        // The document holds a face of the table as one character.
        qsizetype shown = window.size();
        for (const MarkedRun& mark : markup.marks.shown)
            if (!mark.picture.isEmpty()) shown -= mark.end - mark.start - 1;
        const QTextBlock block = document->begin();
        const QTextLayout* layout = block.layout();
        if (!layout || block.next().isValid() || block.length() - 1 != shown) return std::nullopt;
        for (int line = layout->lineCount() - 3; line > 0; --line) {
            const QTextLine wrapped = layout->lineAt(line);
            const qsizetype start = windowPosition(markup.marks, wrapped.textStart());
            if (!longLineMarks_.cutsThrough(at_ + start - longLineStart_))
                return Cut{at_ + start, layout->position().y() + wrapped.y()};
        }
        return std::nullopt;
    }

    // The window's position of a position of its document.
    static qsizetype windowPosition(const MarkedRuns& marks, qsizetype inDocument) {
        qsizetype shift = 0;
        for (const MarkedRun& mark : marks.shown) {
            if (mark.picture.isEmpty()) continue;
            if (mark.start - shift >= inDocument) break;
            shift += mark.end - mark.start - 1;
        }
        return inDocument + shift;
    }

    const QString& text_;
    const EmojiLabel::Style& style_;
    const QRegularExpression& facePattern_;
    const int maxWidth_;
    const std::stop_token stop_;
    // Where the next piece starts; past the text's end after the last.
    qsizetype at_ = 0;
    // The long line being cut: its start and end (-1 outside one), and its marks.
    qsizetype longLineStart_ = 0;
    qsizetype longLineEnd_ = -1;
    MarkedRuns longLineMarks_;
};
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
            if (&piece != &laidOut_->pieces.front() && !piece.continuesLine)
                plain += QLatin1Char('\n');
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
                                                          int maxWidth, QThread* owner,
                                                          const std::stop_token& stop) {
    auto laidOut = std::make_shared<LaidOutText>();
    laidOut->text = text;
    laidOut->maxWidth = maxWidth;
    laidOut->font = style.font;
    const QRegularExpression facePattern = facePatternOf(style.facePattern);
    qreal ideal = 0;
    qreal height = 0;
    qreal nextTop = 0;
    TextPieces pieces(text, style, facePattern, maxWidth, stop);
    for (auto piece = pieces.next(); piece; piece = pieces.next()) {
        if (stop.stop_requested()) return nullptr;
        Markup markup =
            markUp(text.mid(piece->start, piece->end - piece->start), style, facePattern);
        laidOut->links += std::move(markup.links);
        laidOut->faces += markup.faces;
        std::unique_ptr<QTextDocument> document = pieceDocument(markup, style.font, maxWidth);
        if (!text.isEmpty()) ideal = qMax(ideal, document->idealWidth());
        const qreal top = nextTop;
        const qreal pieceHeight = document->size().height();
        height = top + pieceHeight;
        nextTop = top + piece->nextLineTop.value_or(pieceHeight);
        if (owner && owner != QThread::currentThread()) {
            forgetFontEngines(document.get());
            document->moveToThread(owner);
        }
        if (text.size() <= kShapesKept) keepShapes(document.get());
        laidOut->pieces.push_back({std::move(document), top, pieceHeight, piece->continuesLine});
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
