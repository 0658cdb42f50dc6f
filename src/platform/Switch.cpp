/*
 * Draws a rounded track and a white knob on a checkable button. The knob sits at the left while
 * off and at the right while on, and the track is filled with the on-tint only while checked.
 */
#include "platform/Switch.h"

#include <QPainter>

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    // NoFocus keeps a click on the switch from taking focus away from another widget.
    setFocusPolicy(Qt::NoFocus);
    resize(kWidth, kHeight);
}

void Switch::setOnTintColor(const QColor& colour) {
    onTint_ = colour;
    update();
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point inset keeps the antialiased border inside the widget, and a radius of half the
    // height rounds the ends.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(isChecked() ? Qt::NoPen : QPen(QColor(229, 229, 229), 1.5));
    painter.setBrush(isChecked() ? onTint_ : QColor(Qt::white));
    painter.drawRoundedRect(track, radius, radius);
    // At the default 31-point height the track is 29 high, so the knob is 27 across with a 1-point
    // gap on each side.
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - knob - 1 : track.left() + 1;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
}
