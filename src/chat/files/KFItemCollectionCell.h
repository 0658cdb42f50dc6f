/*
 * Declares the folder tile of the file start screen, which always shows the folder picture and a
 * name set through configureWithName; layoutSubviews sizes both to the tile.
 */
#pragma once
#include "platform/CollectionCell.h"

class ImageView;
class QLabel;

// A folder tile of the file start screen.
class KFItemCollectionCell : public CollectionCell {
    Q_OBJECT
public:
    explicit KFItemCollectionCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    void configureWithName(const QString& name);
    void layoutSubviews() override;
    QLabel* nameLabel() const { return nameLabel_; }
    ImageView* iconImageView() const { return iconImageView_; }

private:
    ImageView* iconImageView_;
    QLabel* nameLabel_;
};
