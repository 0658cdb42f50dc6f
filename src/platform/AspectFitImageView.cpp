/*
 * Draws its QLabel's pixmap centred and scaled to fit the widget with its aspect ratio kept, over
 * a transparent background.
 */
#include "platform/AspectFitImageView.h"

#include <QPainter>

AspectFitImageView::AspectFitImageView(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QRect AspectFitImageView::pictureRect() const {
    const QPixmap picture = pixmap();
    if (picture.isNull() || width() <= 0 || height() <= 0) return QRect();
    const QSize fitted =
        picture.deviceIndependentSize().toSize().scaled(size(), Qt::KeepAspectRatio);
    // Sizes are in device-independent pixels. A 200x100 picture in a 100x100 view fits as 100x50,
    // centred from y 25, and a 20x10 one is scaled up to the same size.
    QRect r(QPoint(0, 0), fitted);
    r.moveCenter(rect().center());
    return r;
}

void AspectFitImageView::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), picture);
}
