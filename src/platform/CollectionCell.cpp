/*
 * Gives a cell a content view that fills it again on every resize, and fills its whole rect with
 * its background colour.
 */
#include "platform/CollectionCell.h"

#include <QPainter>

CollectionCell::CollectionCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier), contentView_(new QWidget(this)) {
    // The cell's starting size before any geometry is set on it.
    resize(50, 50);
}

void CollectionCell::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void CollectionCell::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), backgroundColor_);
}

void CollectionCell::layoutSubviews() {
    contentView_->setGeometry(rect());
}

void CollectionCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}
