#include "market/JobCollectionViewCell.h"

#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TextColor.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kJobPictureTop = 8;
constexpr int kTitleGap = 6;
constexpr int kTitleHeight = 16;
}  // namespace

JobCollectionViewCell::JobCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionCell(reuseIdentifier, parent),
      imageView_(new Label(contentView())),
      skuTitle_(new Label(contentView())) {
    imageView_->setObjectName("imageView");
    imageView_->setScaledContents(true);
    skuTitle_->setObjectName("skuTitle");
    skuTitle_->setAlignment(Qt::AlignCenter);
    skuTitle_->setFont(Fonts::systemFont(look::kCaptionFontSize));
    awakeFromNib();
}

void JobCollectionViewCell::awakeFromNib() {
    heightContrait_ = widthConstraint_ = Screen::width() * 40.0 / 375;
    setTextColor(skuTitle_, colorHex::colorWithHexString(look::kTitleText));
    layoutSubviews();
}

void JobCollectionViewCell::layoutSubviews() {
    CollectionCell::layoutSubviews();
    // The picture keeps its distance from the top while the name fits under it; in the
    // shorter rows of a narrower screen the two are centred in the cell instead.
    const qreal shown = heightContrait_ + kTitleGap + kTitleHeight;
    const qreal top =
        kJobPictureTop + shown <= height() ? kJobPictureTop : qMax(0.0, (height() - shown) / 2);
    const QRectF picture((width() - widthConstraint_) / 2, top, widthConstraint_, heightContrait_);
    imageView_->setGeometry(picture.toRect());
    skuTitle_->setGeometry(0, int(picture.bottom()) + kTitleGap, width(), kTitleHeight);
}
