#include "platform/StretchableImageView.h"

#include <QCache>
#include <QPainter>
#include <cmath>

namespace {
// How many bytes of stretched pictures are kept for views to share: a few screens of
// bubbles.
constexpr qsizetype kSharedBytes = 8 * 1024 * 1024;

QCache<StretchableImageView::Key, QImage>& shared() {
    static QCache<StretchableImageView::Key, QImage> cache(kSharedBytes);
    return cache;
}

bool isWhole(qreal value) {
    return std::abs(value - std::round(value)) < 1e-9;
}

// Draws `picture` over `size` points with its caps kept and one middle column and row
// stretched, scaled smoothly.
void drawStretched(QPainter& painter, const QPixmap& picture, int leftCap, int topCap,
                   const QSize& size) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Work in the picture's points: its device pixel ratio scales the source rectangles.
    const qreal ratio = picture.devicePixelRatio();
    const int pw = int(picture.width() / ratio);
    const int ph = int(picture.height() / ratio);
    // The caps, with the stretching middle of one point, fit the picture and the bounds.
    const int l = qMin(leftCap, qMax(0, pw - 1));
    const int t = qMin(topCap, qMax(0, ph - 1));
    const int r = qMax(0, pw - l - 1);
    const int b = qMax(0, ph - t - 1);
    const int sx[] = {0, l, l + 1, pw};
    const int sy[] = {0, t, t + 1, ph};
    const int W = size.width();
    const int H = size.height();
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
}  // namespace

size_t qHash(const StretchableImageView::Key& key, size_t seed) {
    return qHashMulti(seed, key.picture, key.leftCap, key.topCap, key.size.width(),
                      key.size.height(), key.ratio);
}

StretchableImageView::StretchableImageView(QWidget* parent) : ImageView(parent) {}

void StretchableImageView::setStretchableImage(const QPixmap& image, int leftCap, int topCap) {
    leftCap_ = qMax(0, leftCap);
    topCap_ = qMax(0, topCap);
    setImage(image);
}

QImage StretchableImageView::stretched(const QPixmap& picture, const QSize& size, qreal ratio) {
    const Key key{picture.cacheKey(), leftCap_, topCap_, size, ratio};
    if (key == keptKey_ && !kept_.isNull()) return kept_;
    if (const QImage* known = shared().object(key)) {
        kept_ = *known;
    } else {
        // Drawn over transparency, the picture's pixels are kept as they would blend.
        kept_ = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        kept_.fill(Qt::transparent);
        kept_.setDevicePixelRatio(ratio);
        QPainter painter(&kept_);
        drawStretched(painter, picture, leftCap_, topCap_, size);
        painter.end();
        shared().insert(key, new QImage(kept_), qMax<qsizetype>(1, kept_.sizeInBytes()));
    }
    keptKey_ = key;
    return kept_;
}

void StretchableImageView::paintEvent(QPaintEvent* event) {
    const QPixmap picture = shownImage();
    if (picture.isNull() || (leftCap_ == 0 && topCap_ == 0)) {
        ImageView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // A picture kept at the device's pixels is copied as it is: where the device is turned,
    // or the view lies between its pixels, the picture is stretched as it is drawn; so is a
    // picture larger than the cache (the bubble of a text of megabytes, far taller than the
    // screen), of which only the part the paint shows is drawn.
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    if (device.type() > QTransform::TxScale || ratio <= 0 || device.m22() != ratio ||
        !isWhole(device.dx()) || !isWhole(device.dy()) || !isWhole(width() * ratio) ||
        !isWhole(height() * ratio) ||
        qint64(width() * ratio) * qint64(height() * ratio) * 4 > kSharedBytes) {
        drawStretched(painter, picture, leftCap_, topCap_, size());
        return;
    }
    painter.drawImage(QPointF(0, 0), stretched(picture, size(), ratio));
}
