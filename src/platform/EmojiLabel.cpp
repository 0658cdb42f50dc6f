#include "platform/EmojiLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace {

QRegularExpression linkPattern(bool mentionsAndTopics) {
    QString pattern = QStringLiteral(
        "((?:https?://|www\\.)[^\\s\\x{4e00}-\\x{9fa5}]+)"
        "|([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,})"
        "|(\\+?\\d[\\d-]{5,}\\d)");
    if (mentionsAndTopics) pattern += QStringLiteral("|(@[\\w\\x{4e00}-\\x{9fa5}]+)|(#[^#\\s]+#)");
    return QRegularExpression(pattern);
}
}  // namespace

EmojiLabel::EmojiLabel(QWidget* parent) : QWidget(parent), document_(new QTextDocument(this)) {
    document_->setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    document_->setDefaultTextOption(option);
    setAttribute(Qt::WA_TranslucentBackground);
}

EmojiLabel::~EmojiLabel() = default;

void EmojiLabel::setFaceTable(const QHash<QString, QString>& table) {
    faceTable_ = table;
    rebuild();
}

void EmojiLabel::setFacePattern(const QString& pattern) {
    facePattern_ = QRegularExpression(pattern);
    rebuild();
}

void EmojiLabel::setDetectsMentionsAndTopics(bool detects) {
    mentionsAndTopics_ = detects;
    rebuild();
}

void EmojiLabel::setTextFont(const QFont& font) {
    setFont(font);
    document_->setDefaultFont(font);
    rebuild();
}

void EmojiLabel::setTextColor(const QColor& color) {
    color_ = color;
    rebuild();
}

void EmojiLabel::setEmojiText(const QString& text) {
    text_ = text;
    rebuild();
}

QString EmojiLabel::plainText() const {
    QString plain = document_->toPlainText();
    // A paragraph break of the document is the line break of the text.
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return plain;
}

QString EmojiLabel::markedHtml(const QString& plain) {
    QString html;
    const QRegularExpression links = linkPattern(mentionsAndTopics_);
    qsizetype at = 0;
    for (auto it = links.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        html += plain.mid(at, match.capturedStart() - at).toHtmlEscaped();
        links_.append(match.captured());
        html += QStringLiteral("<span style=\"color:#1E6FD9;\">%1</span>")
                    .arg(match.captured().toHtmlEscaped());
        at = match.capturedEnd();
    }
    html += plain.mid(at).toHtmlEscaped();
    return html;
}

void EmojiLabel::rebuild() {
    links_.clear();
    faces_ = 0;
    const int face = QFontMetrics(font()).height();
    QString html = QStringLiteral("<span style=\"color:%1; white-space:pre-wrap;\">")
                       .arg(color_.name(QColor::HexArgb));
    qsizetype at = 0;
    if (facePattern_.isValid() && !facePattern_.pattern().isEmpty()) {
        for (auto it = facePattern_.globalMatch(text_); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const auto picture = faceTable_.constFind(match.captured());
            if (picture == faceTable_.constEnd()) continue;
            html += markedHtml(text_.mid(at, match.capturedStart() - at));
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\">")
                        .arg(picture.value().toHtmlEscaped())
                        .arg(face);
            ++faces_;
            at = match.capturedEnd();
        }
    }
    html += markedHtml(text_.mid(at));
    html += QStringLiteral("</span>");
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    document_->setHtml(html);
    update();
}

QSize EmojiLabel::sizeThatFits(int maxWidth) const {
    if (text_.isEmpty()) return QSize(0, 0);
    document_->setTextWidth(qMax(1, maxWidth));
    const qreal ideal = qMin<qreal>(document_->idealWidth(), maxWidth);
    const int height = int(std::ceil(document_->size().height()));
    document_->setTextWidth(-1);
    return QSize(int(std::ceil(ideal)), height);
}

void EmojiLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    document_->setTextWidth(width());
    document_->drawContents(&painter, QRectF(rect()));
}
