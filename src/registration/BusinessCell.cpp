/*
 * Lays out one business row. A page-coloured back view fills the content view, and over it sits a
 * bordered, rounded card inset 15 on the sides and 5 at the top and bottom. The card holds the
 * icon, two text lines and the mark. layoutSubviews sets every geometry from the content view's
 * current size. prepareForReuse stops the icon's load and empties it before a recycled cell shows
 * another category.
 */
#include "registration/BusinessCell.h"

#include "kits/ImageLoader.h"
#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

BusinessCell::BusinessCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setBackgroundColor(QColor(look::kPageBackground));
    backView_ = new QWidget(contentView());
    backView_->setObjectName("backView");
    backView_->setAttribute(Qt::WA_StyledBackground, true);
    backView_->setStyleSheet(QString("#backView { background: %1; }").arg(look::kPageBackground));
    bottomView_ = new QWidget(contentView());
    bottomView_->setObjectName("bottomView");
    bottomView_->setAttribute(Qt::WA_StyledBackground, true);
    // Mouse events pass through the card and its children to what lies beneath.
    bottomView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bottomView_->setStyleSheet(
        QString("#bottomView { background: white; border: 1px solid %1; border-radius: %2px; }")
            .arg(look::kSeparator)
            .arg(look::kSmallCornerRadius));
    iconImageView_ = new Label(bottomView_);
    iconImageView_->setObjectName("iconImageView");
    iconImageView_->setScaledContents(true);
    titleLabel_ = new Label(bottomView_);
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setFont(Fonts::systemFont(look::kTitleFontSize));
    titleLabel_->setStyleSheet(
        QString("color: %1; background: transparent; border: none;").arg(look::kBodyText));
    subTitleLabel_ = new Label(bottomView_);
    subTitleLabel_->setObjectName("subTitleLabel");
    subTitleLabel_->setFont(Fonts::systemFont(look::kCaptionFontSize));
    subTitleLabel_->setStyleSheet(
        QString("color: %1; background: transparent; border: none;").arg(look::kLightGreyText));
    selectImageView_ = new Label(bottomView_);
    selectImageView_->setObjectName("selectImageView");
    selectImageView_->setAlignment(Qt::AlignCenter);
    selectImageView_->setStyleSheet("background: transparent; border: none;");
    bottomView_->raise();
}

void BusinessCell::setMark(const QString& imageName) {
    mark_ = imageName;
    // Scaled to fit the mark's 24-square slot, keeping its aspect.
    selectImageView_->setPixmap(AppImages::imageNamed(imageName).scaled(24, 24, Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation));
}

void BusinessCell::prepareForReuse() {
    ImageLoader::shared().cancel(iconImageView_);
    iconImageView_->clear();
}

void BusinessCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const QRect area = contentView()->rect();
    backView_->setGeometry(area);
    const QRect card = area.adjusted(15, 5, -15, -5);
    bottomView_->setGeometry(card);
    // The icon is 44 square, 15 from the card's left, and centred vertically.
    iconImageView_->setGeometry(15, (card.height() - 44) / 2, 44, 44);
    const int textLeft = 15 + 44 + 12;
    // The text leaves 15 on the right, the 24-wide mark and a 10 gap. With a 345-wide card: 345 -
    // 71 - 15 - 24 - 10 = 225.
    const int textWidth = card.width() - textLeft - 15 - 24 - 10;
    // The title ends 2 above the card's middle and the subtitle starts 2 below it. In a 70-high
    // card (an 80-high row less 5 + 5), the title starts at y 13 and the subtitle at y 37.
    titleLabel_->setGeometry(textLeft, card.height() / 2 - 22, textWidth, 20);
    subTitleLabel_->setGeometry(textLeft, card.height() / 2 + 2, textWidth, 18);
    selectImageView_->setGeometry(card.width() - 15 - 24, (card.height() - 24) / 2, 24, 24);
}
