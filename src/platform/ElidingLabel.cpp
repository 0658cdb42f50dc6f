/*
 * Paints through Label when elidedLine() equals the whole text, otherwise draws the shortened
 * line.
 */
#include "platform/ElidingLabel.h"

ElidingLabel::ElidingLabel(QWidget* parent) : Label(parent) {}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    const QString& shown = elidedLine();
    if (shown == text())
        Label::paintEvent(event);
    else
        drawLine(shown);
}
