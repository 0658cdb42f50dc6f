/*
 * Turns the picture about its centre with a QVariantAnimation that sweeps an angle from 0 to 360
 * degrees and loops until stopped; each step stores the angle and repaints. At angle 0 the base
 * image view paints unchanged, so a stopped view looks like a plain one.
 */
#include "platform/RotatingImageView.h"

#include <QPainter>

RotatingImageView::RotatingImageView(QWidget* parent) : ImageView(parent) {
    rotation_.setStartValue(0.0);
    rotation_.setEndValue(360.0);
    rotation_.setLoopCount(-1);
    connect(&rotation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toReal();
        update();
    });
}

void RotatingImageView::startRotating(double secondsPerTurn) {
    rotation_.stop();
    // The period becomes whole milliseconds with a floor of 1 ms, so zero or negative periods
    // still run; 0.5 seconds gives 500.
    rotation_.setDuration(qMax(1, int(secondsPerTurn * 1000)));
    rotation_.start();
}

void RotatingImageView::stopRotating() {
    rotation_.stop();
    angle_ = 0;
    update();
}

void RotatingImageView::paintEvent(QPaintEvent* event) {
    if (angle_ == 0) {
        ImageView::paintEvent(event);
        return;
    }
    const QPixmap picture = shownImage();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the centre before rotating turns the picture about its middle, not its
    // top-left corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle_);
    painter.drawPixmap(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), picture,
                       QRectF(picture.rect()));
}
