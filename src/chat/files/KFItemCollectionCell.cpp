/*
 * Builds a white folder tile with a picture filling its upper part and a centred one-line name
 * below it, in the body font size.
 */
#include "chat/files/KFItemCollectionCell.h"

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/Look.h"

KFItemCollectionCell::KFItemCollectionCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionCell(reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    iconImageView_ = new ImageView(contentView());
    iconImageView_->setContentMode(ImageView::AspectFill);
    nameLabel_ = new Label(contentView());
    nameLabel_->setAlignment(Qt::AlignCenter);
    QFont font = nameLabel_->font();
    font.setPixelSize(look::kBodyFontSize);
    nameLabel_->setFont(font);
}

void KFItemCollectionCell::configureWithName(const QString& name) {
    iconImageView_->setImage(AppImages::imageNamed("custom_file_folder"));
    nameLabel_->setText(name);
}

void KFItemCollectionCell::layoutSubviews() {
    CollectionCell::layoutSubviews();
    // The picture keeps 20 points on the left, right and top and ends 40 above the bottom, and the
    // name takes the last 20 points, so a 100 by 120 tile gets a 60 by 60 picture.
    iconImageView_->setGeometry(20, 20, width() - 40, height() - 60);
    nameLabel_->setGeometry(0, height() - 20, width(), 20);
}
