#pragma once
#include "platform/RoundedCornersEffect.h"

// Draws a view faded and scaled about its centre, cut to its rounded corners when it has a
// radius; animate "opacity" and "scale" to make it appear or go (an alert card zooming in, a
// viewer fading out).
class ZoomFadeEffect : public RoundedCornersEffect {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
public:
    explicit ZoomFadeEffect(QObject* parent = nullptr);

    qreal opacity() const { return opacity_; }
    void setOpacity(qreal opacity);
    qreal scale() const { return scale_; }
    void setScale(qreal scale);

protected:
    void draw(QPainter* painter) override;

private:
    qreal opacity_ = 1.0;
    qreal scale_ = 1.0;
};
