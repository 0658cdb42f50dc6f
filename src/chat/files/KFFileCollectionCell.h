#pragma once
#include "kits/PhotoLibrary.h"
#include "platform/CollectionCell.h"

class ImageView;

// A picture tile of the photo picker: the thumbnail, decoded on a worker, and the picked mark.
class KFFileCollectionCell : public CollectionCell {
    Q_OBJECT
public:
    explicit KFFileCollectionCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    void setImageAsset(const PhotoLibrary::Asset& asset);
    void layoutSubviews() override;
    ImageView* photoImageView() const { return photoImageView_; }
    ImageView* pickedItemImageView() const { return pickedItemImageView_; }

private:
    ImageView* photoImageView_;
    ImageView* pickedItemImageView_;
};
