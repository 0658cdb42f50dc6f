#include "chat/files/KFFileCollectionCell.h"

#include "platform/ImageView.h"
#include "services/AppImages.h"

namespace {
const QSize kThumbnailSize(120, 120);
}

KFFileCollectionCell::KFFileCollectionCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionCell(reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    photoImageView_ = new ImageView(contentView());
    photoImageView_->setObjectName("photoImageView");
    pickedItemImageView_ = new ImageView(contentView());
    pickedItemImageView_->setObjectName("pickedItemImageView");
    pickedItemImageView_->setImage(AppImages::imageNamed("ic_checkbox_pressed"));
    pickedItemImageView_->hide();
}

void KFFileCollectionCell::setImageAsset(const PhotoLibrary::Asset& asset) {
    photoImageView_->setImage(QPixmap::fromImage(PhotoLibrary::thumbnail(asset, kThumbnailSize)));
}

void KFFileCollectionCell::layoutSubviews() {
    CollectionCell::layoutSubviews();
    photoImageView_->setGeometry(0, 0, width(), height());
    pickedItemImageView_->setGeometry(width() - 35, 5, 30, 30);
    pickedItemImageView_->raise();
}
