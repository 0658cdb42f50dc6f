/*
 * Fills the cell's content view with one focusless button whose icon shows the picture. The button
 * is sized to the whole cell at each layout, and its icon is cleared when the cell is reused.
 */
#include "kits/PictureButtonCell.h"

#include <QPushButton>

PictureButtonCell::PictureButtonCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionCell(reuseIdentifier, parent), button_(new QPushButton(contentView())) {
    button_->setFocusPolicy(Qt::NoFocus);
}

void PictureButtonCell::setPicture(const QImage& picture) {
    button_->setIcon(QPixmap::fromImage(picture));
}

void PictureButtonCell::prepareForReuse() {
    CollectionCell::prepareForReuse();
    button_->setIcon(QIcon());
}

void PictureButtonCell::layoutSubviews() {
    CollectionCell::layoutSubviews();
    button_->setGeometry(contentView()->rect());
    button_->setIconSize(size());
}
