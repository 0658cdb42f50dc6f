#include "platform/RoundPictureLabel.h"

#include <QBrush>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

RoundPictureLabel::RoundPictureLabel(QWidget* parent) : Label(parent) {}

void RoundPictureLabel::setFill(const QColor& fill) {
    fill_ = fill;
    update();
}

const QPixmap& RoundPictureLabel::scaledPicture(qreal ratio) {
    const QPixmap picture = pixmap();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (picture.isNull() || pixels.isEmpty()) {
        scaled_ = QPixmap();
        scaledKey_ = 0;
    } else if (picture.cacheKey() != scaledKey_ || scaled_.size() != pixels) {
        scaled_ = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Its pixels are the screen's: the brush's transform alone maps them to the label.
        scaled_.setDevicePixelRatio(1.0);
        scaledKey_ = picture.cacheKey();
    }
    return scaled_;
}

// The circle is filled through brushes, which the painter antialiases at its edge; a clip
// path or a mask would cut it pixel by pixel.
void RoundPictureLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF circle(rect());
    if (fill_.isValid() && fill_.alpha() > 0) {
        painter.setBrush(fill_);
        painter.drawEllipse(circle);
    }
    const qreal ratio = devicePixelRatioF();
    const QPixmap& picture = scaledPicture(ratio);
    if (picture.isNull()) return;
    QBrush brush(picture);
    brush.setTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    painter.setBrush(brush);
    painter.drawEllipse(circle);
}
