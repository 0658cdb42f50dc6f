#pragma once
#include <QVariantAnimation>

#include "platform/ImageView.h"

// An image view that can turn its picture about its centre without end, one turn per
// period, as a layer's rotation animation does.
class RotatingImageView : public ImageView {
    Q_OBJECT
public:
    explicit RotatingImageView(QWidget* parent = nullptr);
    void startRotating(double secondsPerTurn = 1.0);
    void stopRotating();
    bool isRotating() const { return rotation_.state() == QAbstractAnimation::Running; }
    // The angle drawn now, in degrees.
    qreal angle() const { return angle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation rotation_;
    qreal angle_ = 0;
};
