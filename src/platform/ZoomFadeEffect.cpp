/*
 * Keeps an opacity and a scale and repaints on each change. draw multiplies the painter's opacity
 * by the stored one, scales about the source's centre, and leaves the drawing to drawRounded.
 */
#include "platform/ZoomFadeEffect.h"

#include <QPainter>

ZoomFadeEffect::ZoomFadeEffect(QObject* parent) : RoundedCornersEffect(parent) {}

void ZoomFadeEffect::setOpacity(qreal opacity) {
    opacity_ = opacity;
    update();
}

void ZoomFadeEffect::setScale(qreal scale) {
    scale_ = scale;
    update();
}

void ZoomFadeEffect::draw(QPainter* painter) {
    // At zero or below the view is not drawn at all.
    if (opacity_ <= 0.0 || scale_ <= 0.0) return;
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    painter->translate(bounds.center());
    painter->scale(scale_, scale_);
    painter->translate(-bounds.center());
    drawRounded(painter);
    painter->restore();
}
