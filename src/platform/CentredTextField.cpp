/*
 * Keeps the caret of a focused, empty centred line edit at its placeholder's start, and paints the
 * placeholder itself in that state. It does this by widening the right text margin by the
 * placeholder's width. placeCaret reruns on text changes, focus, resize, font, style and
 * input-method events, so the margin tracks whether the placeholder is drawn.
 */
#include "platform/CentredTextField.h"

#include <QInputMethodEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

CentredTextField::CentredTextField(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textChanged, this, &CentredTextField::placeCaret);
}

bool CentredTextField::event(QEvent* event) {
    // The base handles the event first, so the caret is placed for the new focus, size or font.
    const bool handled = QLineEdit::event(event);
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            placeCaret();
            break;
        default:
            break;
    }
    return handled;
}

void CentredTextField::inputMethodEvent(QInputMethodEvent* event) {
    composing_ = !event->preeditString().isEmpty();
    // The composed word is centred like typed text, not set after the placeholder's start.
    placeCaret();
    QLineEdit::inputMethodEvent(event);
}

bool CentredTextField::drawsPlaceholder() const {
    return hasFocus() && text().isEmpty() && !composing_ && !placeholderText().isEmpty();
}

QRect CentredTextField::placeholderRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    QMargins margins = textMargins();
    // Taking the caret shift back out gives the full contents, so the placeholder stays centred
    // while the caret moves.
    margins.setRight(margins.right() - caretShift_);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(margins);
}

void CentredTextField::placeCaret() {
    int shift = 0;
    if (drawsPlaceholder()) {
        const QRect contents = placeholderRect();
        // The shift is the placeholder's width, at most the contents' width. A wider placeholder
        // puts the caret at the contents' left edge, since nothing is left to centre in.
        shift = std::min(fontMetrics().horizontalAdvance(placeholderText()), contents.width());
    }
    if (shift == caretShift_) return;
    QMargins margins = textMargins();
    // Only the old shift is swapped for the new one, so any right margin set by others is kept.
    margins.setRight(margins.right() - caretShift_ + shift);
    caretShift_ = shift;
    setTextMargins(margins);
}

void CentredTextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // Unfocused, the line edit draws the placeholder itself.
    if (!drawsPlaceholder()) return;
    const QRect contents = placeholderRect();
    QPainter painter(this);
    painter.setPen(palette().placeholderText().color());
    painter.drawText(contents, Qt::AlignCenter,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, contents.width()));
}
