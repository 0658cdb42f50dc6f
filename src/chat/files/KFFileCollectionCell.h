#pragma once
#include <QSize>
#include <QString>

#include "kits/PhotoLibrary.h"
#include "platform/CollectionCell.h"

class ImageView;

// A picture tile of the photo picker: the thumbnail, decoded on a worker at the size the
// tile shows, and the picked mark. A tile taken off screen drops its thumbnail and the load
// of it.
class KFFileCollectionCell : public CollectionCell {
    Q_OBJECT
public:
    explicit KFFileCollectionCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    void setImageAsset(const PhotoLibrary::Asset& asset);
    void layoutSubviews() override;
    ImageView* photoImageView() const { return photoImageView_; }
    ImageView* pickedItemImageView() const { return pickedItemImageView_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Asks for the asset's thumbnail at the tile's size unless it is hidden or already did.
    void loadThumbnail();
    void dropThumbnail();

    ImageView* photoImageView_;
    ImageView* pickedItemImageView_;
    QString path_;
    // The size the shown thumbnail was asked for; empty while none was.
    QSize requested_;
};
