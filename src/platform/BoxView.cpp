/*
 * Paints the whole rect from drawBox's kept picture of the declarations over the ground; an
 * unchanged ground triggers no repaint.
 */
#include "platform/BoxView.h"

#include <QPainter>

#include "platform/BoxPicture.h"

BoxView::BoxView(const QString& declarations, QWidget* parent)
    : QWidget(parent), declarations_(declarations) {}

void BoxView::setGround(const QColor& ground) {
    if (ground == ground_) return;
    ground_ = ground;
    update();
}

void BoxView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBox(painter, rect(), declarations_, BoxOf::View, ground_);
}
