/*
 * Fills the whole view with black at the current alpha on each paint.
 */
#include "market/DimView.h"

#include <QPainter>

void DimView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor colour(Qt::black);
    colour.setAlphaF(static_cast<float>(alpha_));
    painter.fillRect(rect(), colour);
}
