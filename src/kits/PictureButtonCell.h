#pragma once
#include "platform/CollectionCell.h"

class QPushButton;

// A cell of an album grid: a button as large as the cell whose icon shows a picture; the
// icon is cleared when the cell is reused.
class PictureButtonCell : public CollectionCell {
    Q_OBJECT
public:
    explicit PictureButtonCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }
    // Shows the picture as the icon, as large as the cell.
    void setPicture(const QImage& picture);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    QPushButton* button_;
};
