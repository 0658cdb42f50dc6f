/*
 * Draws a label's pixmap scaled to cover the widget, cropped at its edges.
 */
#include "platform/FillImageView.h"

#include <QPainter>

#include "platform/ImageView.h"

FillImageView::FillImageView(QWidget* parent) : Label(parent) {}

void FillImageView::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The covering rectangle overhangs the widget; clipping hides the excess.
    painter.setClipRect(rect());
    painter.drawPixmap(aspectFillRect(picture.deviceIndependentSize(), rect()), picture,
                       QRectF(picture.rect()));
}
