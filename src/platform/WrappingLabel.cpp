/*
 * Breaks plain text into lines with QTextLayout, one paragraph per '\n', and joins the lines back
 * with '\n'. Drawing and measuring therefore both work from the same explicit breaks: paintEvent
 * wraps to the contents width on each paint, and heightForText measures the wrapped string with
 * QFontMetrics.
 */
#include "platform/WrappingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

WrappingLabel::WrappingLabel(QWidget* parent) : Label(parent) {}

QString WrappingLabel::wrapped(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // Breaks at spaces where it can, and inside a word only when the word alone is wider than
        // the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax(1, width));
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
            lines.append(piece);
            any = true;
        }
        layout.endLayout();
        // A paragraph that produced no line still counts as one blank line, so the line count
        // follows the text's '\n' breaks.
        if (!any) lines.append(QString());
    }
    return lines.join('\n');
}

int WrappingLabel::heightForText(const QString& text, const QFont& font, int width) {
    // The 2^20-high box leaves the height unbounded; the string already carries its breaks, so no
    // wrap flag is passed.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), Qt::AlignLeft,
                      wrapped(text, font, width))
        .height();
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), wrapped(text(), font(), area.width()),
                          foregroundRole());
}
