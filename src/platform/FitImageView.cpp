/*
 * Draws the label's pixmap as large as fits the view, centred with its proportions kept:
 * pictureRect works out that rectangle and paintEvent draws into it.
 */
#include "platform/FitImageView.h"

#include <QPainter>

FitImageView::FitImageView(QWidget* parent) : Label(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QRect FitImageView::pictureRect() const {
    const QPixmap picture = pixmap();
    if (picture.isNull() || width() <= 0 || height() <= 0) return QRect();
    const QSize fitted =
        picture.deviceIndependentSize().toSize().scaled(size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), fitted);
    r.moveCenter(rect().center());
    return r;
}

void FitImageView::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), picture);
}
