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
    // The thumbnail comes from a worker (at once when the memory cache has it); the newest
    // asset asked for wins.
    photoImageView_->setImage(QPixmap());
    ImageView* view = photoImageView_;
    PhotoLibrary::loadThumbnail(view, asset.path, kThumbnailSize, [view](const QImage& thumbnail) {
        view->setImage(QPixmap::fromImage(thumbnail));
    });
}

void KFFileCollectionCell::layoutSubviews() {
    CollectionCell::layoutSubviews();
    photoImageView_->setGeometry(0, 0, width(), height());
    pickedItemImageView_->setGeometry(width() - 35, 5, 30, 30);
    pickedItemImageView_->raise();
}
