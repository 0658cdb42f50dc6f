#include "platform/RoundedCornersEffect.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <QWidget>
#include <algorithm>

RoundedCornersEffect::RoundedCornersEffect(QObject* parent) : QGraphicsEffect(parent) {}

void RoundedCornersEffect::round(QWidget* view, qreal radius, const QColor& borderColor,
                                 qreal borderWidth) {
    auto* effect = qobject_cast<RoundedCornersEffect*>(view->graphicsEffect());
    if (radius <= 0 && (borderWidth <= 0 || !borderColor.isValid())) {
        if (effect) view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new RoundedCornersEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setRadius(radius);
    effect->setBorder(borderColor, borderWidth);
}

void RoundedCornersEffect::setRadius(qreal radius) {
    radius_ = std::max<qreal>(0, radius);
    update();
}

void RoundedCornersEffect::setBorder(const QColor& color, qreal width) {
    borderColor_ = color;
    borderWidth_ = std::max<qreal>(0, width);
    update();
}

void RoundedCornersEffect::draw(QPainter* painter) {
    drawRounded(painter);
}

// The picture fills the rounded rectangle through a brush, which the painter antialiases at
// the rectangle's edge; a clip path would cut it pixel by pixel. A brush lays a picture out
// at the picture's own pixel ratio, one of its pixels on each pixel of the screen.
void RoundedCornersEffect::drawRounded(QPainter* painter) {
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    if (picture.isNull()) return;
    if (radius_ <= 0 && !hasBorder()) {
        painter->drawPixmap(offset, picture);
        return;
    }
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QBrush brush(picture);
    brush.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
    painter->setBrush(brush);
    painter->drawRoundedRect(bounds, radius_, radius_);
    if (hasBorder()) {
        // The border lies inside the edge, its outer side on the rounded outline.
        const qreal half = borderWidth_ / 2;
        const qreal inner = std::max<qreal>(0, radius_ - half);
        painter->setPen(QPen(borderColor_, borderWidth_));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(bounds.adjusted(half, half, -half, -half), inner, inner);
    }
    painter->restore();
}
