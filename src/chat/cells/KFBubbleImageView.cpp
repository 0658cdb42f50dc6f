/*
 * Draws the label's pixmap stretched over the whole view into an offscreen image and paints that
 * image. When a bubble is set, only the pixels under the bubble picture are kept, with the bubble
 * drawn nine-patch style over the same rect. setBubble stores the mask and its caps and asks for a
 * repaint.
 */
#include "chat/cells/KFBubbleImageView.h"

#include <qdrawutil.h>

#include <QPainter>

KFBubbleImageView::KFBubbleImageView(QWidget* parent) : Label(parent) {}

void KFBubbleImageView::setBubble(const QPixmap& bubble, int leftCapWidth, int topCapHeight) {
    bubble_ = bubble;
    leftCap_ = leftCapWidth;
    topCap_ = topCapHeight;
    update();
}

void KFBubbleImageView::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull() || width() <= 0 || height() <= 0) return;
    const qreal ratio = devicePixelRatioF();
    // The buffer is sized in device pixels, so the masked picture stays sharp on high-DPI screens.
    QImage shaped(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shaped.setDevicePixelRatio(ratio);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture);
    if (!bubble_.isNull()) {
        const QSize b = bubble_.deviceIndependentSize().toSize();
        // The right and bottom caps are what is left after the left or top cap and one stretching
        // pixel. E.g. a 40x60 bubble with caps 20 and 30 gives margins 20, 30, 19, 29.
        const QMargins caps(leftCap_, topCap_, qMax(0, b.width() - leftCap_ - 1),
                            qMax(0, b.height() - topCap_ - 1));
        // DestinationIn keeps the picture only where the bubble is opaque, scaling its alpha by
        // the bubble's alpha.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        qDrawBorderPixmap(&painter, rect(), caps, bubble_);
    }
    painter.end();
    QPainter(this).drawImage(0, 0, shaped);
}
