#include "chat/files/KFFileCollectionCell.h"

#include "kits/ImageLoader.h"
#include "platform/ImageView.h"
#include "services/AppImages.h"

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
    dropThumbnail();
    path_ = asset.path;
    loadThumbnail();
}

void KFFileCollectionCell::loadThumbnail() {
    // A tile is placed and shown after it is given its asset: it asks once it shows, at the
    // size it has then.
    if (path_.isEmpty() || !isVisible() || requested_ == size()) return;
    photoImageView_->setImage(QPixmap());
    requested_ = size();
    // The thumbnail comes from a worker (at once when the memory cache has it); the newest
    // asked for wins.
    ImageView* view = photoImageView_;
    PhotoLibrary::loadThumbnail(view, path_, size(), [view](const QImage& thumbnail) {
        view->setImage(QPixmap::fromImage(thumbnail));
    });
}

void KFFileCollectionCell::dropThumbnail() {
    ImageLoader::shared().cancel(photoImageView_);
    photoImageView_->setImage(QPixmap());
    requested_ = QSize();
}

void KFFileCollectionCell::showEvent(QShowEvent* event) {
    CollectionCell::showEvent(event);
    loadThumbnail();
}

void KFFileCollectionCell::hideEvent(QHideEvent* event) {
    CollectionCell::hideEvent(event);
    // Hidden itself (taken off screen), not with the screen it is on.
    if (isHidden()) dropThumbnail();
}

void KFFileCollectionCell::layoutSubviews() {
    CollectionCell::layoutSubviews();
    photoImageView_->setGeometry(0, 0, width(), height());
    pickedItemImageView_->setGeometry(width() - 35, 5, 30, 30);
    pickedItemImageView_->raise();
    loadThumbnail();
}
