/*
 * Shows either a still pixmap or, while its timer runs, one of a list of pixmaps advanced on each
 * tick. startAnimating sets the tick interval and counters, and nextFrame advances until the
 * repeat count is used up. paintEvent draws the current picture stretched or aspect-filled.
 */
#include "platform/ImageView.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    connect(&frameTimer_, &QTimer::timeout, this, &ImageView::nextFrame);
}

void ImageView::setImage(const QPixmap& image) {
    image_ = image;
    update();
}

void ImageView::setAnimationImages(const QList<QPixmap>& images) {
    animationImages_ = images;
    if (images.isEmpty()) stopAnimating();
}

void ImageView::startAnimating() {
    if (animationImages_.isEmpty()) return;
    frame_ = 0;
    framesShown_ = 1;
    // A duration of 0 shows each picture for 1/30 s, as the platform does.
    const double seconds =
        animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
    // 10 pictures over 2 s tick every 200 ms; with duration 0 they take 10/30 s, about 33 ms each;
    // the interval is never under 1 ms.
    frameTimer_.start(qMax(1, int(seconds * 1000 / animationImages_.size())));
    update();
}

void ImageView::stopAnimating() {
    frameTimer_.stop();
    update();
}

void ImageView::nextFrame() {
    const int total = animationImages_.size() * repeatCount_;
    // With 3 pictures and 2 repeats, the sixth picture shown is the last and the next tick stops;
    // a repeat count of 0 never stops.
    if (repeatCount_ > 0 && framesShown_ >= total) {
        stopAnimating();
        return;
    }
    frame_ = (frame_ + 1) % animationImages_.size();
    ++framesShown_;
    update();
}

QRectF aspectFillRect(const QSizeF& picture, const QRectF& bounds) {
    QRectF target(QPointF(0, 0), picture.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding));
    target.moveCenter(bounds.center());
    return target;
}

QPixmap ImageView::shownImage() const {
    return isAnimating() ? animationImages_.value(frame_) : image_;
}

void ImageView::paintEvent(QPaintEvent*) {
    const QPixmap pixmap = shownImage();
    if (pixmap.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (contentMode_ == AspectFill) {
        painter.setClipRect(rect());
        painter.drawPixmap(aspectFillRect(pixmap.size(), rect()), pixmap, QRectF(pixmap.rect()));
        return;
    }
    painter.drawPixmap(rect(), pixmap);
}
