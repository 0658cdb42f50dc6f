/*
 * Counts the lines the plain text wraps to at the viewport's width and turns them into a pixel
 * height. On each text change it reports that height to the owner's action when it is new and
 * within the line limit.
 */
#include "platform/GrowingTextView.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <cmath>

GrowingTextView::GrowingTextView(QWidget* parent) : TextView(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { measure(); });
}

int GrowingTextView::numberOfLines() const {
    const QFontMetrics metrics(font());
    const int margin = int(std::ceil(document()->documentMargin()));
    const int width = std::max(1, viewport()->width() - 2 * margin);
    int lines = 0;
    for (const QString& block : toPlainText().split('\n')) {
        if (block.isEmpty()) {
            ++lines;
            continue;
        }
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWrapAnywhere, block);
        // Each paragraph counts at least one line; one whose wrapped box is 40 pixels tall at a
        // line spacing of 17 counts ceil(40/17) = 3.
        lines += std::max(1, int(std::ceil(double(needed.height()) / metrics.lineSpacing())));
    }
    return lines;
}

int GrowingTextView::contentHeight(int lines) const {
    const QFontMetrics metrics(font());
    return lines * metrics.lineSpacing() + 2 * int(std::ceil(document()->documentMargin()));
}

void GrowingTextView::measure() {
    const int lines = numberOfLines();
    // Returns before lastHeight_ changes, so coming back under the limit reports again; a limit of
    // 0 means none.
    if (maxNumberOfLines_ > 0 && lines > maxNumberOfLines_) return;
    const int height = contentHeight(lines);
    if (height == lastHeight_) return;
    lastHeight_ = height;
    if (heightChanged_) heightChanged_(toPlainText(), height);
}
