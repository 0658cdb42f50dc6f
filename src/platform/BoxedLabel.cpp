/*
 * Paints the kept box picture first, then the label over it.
 */
#include "platform/BoxedLabel.h"

#include <QPainter>

#include "platform/BoxPicture.h"

BoxedLabel::BoxedLabel(const QString& declarations, int borderWidth, QWidget* parent)
    : LaidOutLabel(parent), declarations_(declarations) {
    setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
}

void BoxedLabel::setGround(const QColor& ground) {
    if (ground == ground_) return;
    ground_ = ground;
    update();
}

void BoxedLabel::paintEvent(QPaintEvent* event) {
    {
        // The painter ends in its own scope before the label paints, because a widget takes one
        // active painter at a time.
        QPainter painter(this);
        drawBox(painter, rect(), declarations_, BoxOf::Label, ground_);
    }
    LaidOutLabel::paintEvent(event);
}
