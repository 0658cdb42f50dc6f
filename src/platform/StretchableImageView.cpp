#include "platform/StretchableImageView.h"

#include <QPainter>

StretchableImageView::StretchableImageView(QWidget* parent) : ImageView(parent) {}

void StretchableImageView::setStretchableImage(const QPixmap& image, int leftCap, int topCap) {
    leftCap_ = qMax(0, leftCap);
    topCap_ = qMax(0, topCap);
    setImage(image);
}

void StretchableImageView::paintEvent(QPaintEvent* event) {
    const QPixmap picture = shownImage();
    if (picture.isNull() || (leftCap_ == 0 && topCap_ == 0)) {
        ImageView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Work in the picture's points: its device pixel ratio scales the source rectangles.
    const qreal ratio = picture.devicePixelRatio();
    const int pw = int(picture.width() / ratio);
    const int ph = int(picture.height() / ratio);
    // The caps, with the stretching middle of one point, fit the picture and the bounds.
    const int l = qMin(leftCap_, qMax(0, pw - 1));
    const int t = qMin(topCap_, qMax(0, ph - 1));
    const int r = qMax(0, pw - l - 1);
    const int b = qMax(0, ph - t - 1);
    const int sx[] = {0, l, l + 1, pw};
    const int sy[] = {0, t, t + 1, ph};
    const int W = width();
    const int H = height();
    const int dl = qMin(l, W / 2), dr = qMin(r, W - dl);
    const int dt = qMin(t, H / 2), db = qMin(b, H - dt);
    const int dx[] = {0, dl, W - dr, W};
    const int dy[] = {0, dt, H - db, H};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect target(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            const QRectF source(sx[col] * ratio, sy[row] * ratio, (sx[col + 1] - sx[col]) * ratio,
                                (sy[row + 1] - sy[row]) * ratio);
            if (target.isEmpty() || source.isEmpty()) continue;
            painter.drawPixmap(QRectF(target), picture, source);
        }
    }
}
