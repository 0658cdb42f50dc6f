/*
 * Holds one colour and paints the whole widget with it on every paint event; setColour stores the
 * new colour and schedules a repaint through update.
 */
#include "cases/ColorView.h"

#include <QPainter>

ColorView::ColorView(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

void ColorView::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void ColorView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colour_);
}
