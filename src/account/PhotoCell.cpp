/*
 * Builds the store-photo row: a caption and three square slots, each with a delete button over its
 * top-right corner. Slots are filled from a JSON object keyed "1" to "3". Taps go to the delegate
 * with 1-based slot numbers. Whether a slot counts as filled is read back from its delete button's
 * visibility, which setImageDic keeps in step with the data.
 */
#include "account/PhotoCell.h"

#include <QPushButton>
#include <QUrl>

#include "account/PhotoCellDelegate.h"
#include "kits/ImageLoader.h"
#include "platform/FillImageView.h"
#include "platform/Gestures.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kLabelWidth = 70;
constexpr int kRemoveButtonSide = 15;
}  // namespace

PhotoCell::PhotoCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyleNone);
    initUI();
}

void PhotoCell::initUI() {
    // Three slots share the screen width less 135, which is 15 + 70 + 15 before the slots, two
    // 10-point gaps and a 15-point right margin. For a width of 390: side 85, slots at x 100, 195
    // and 290, and the last ends at 375.
    const int side = (Screen::width() - 135) / 3;
    nameLabel_ = new Label("门店照片", contentView());
    nameLabel_->setObjectName("photoNameLabel");
    nameLabel_->setFont(Fonts::systemFont(look::kTitleFontSize));
    nameLabel_->setStyleSheet(QString("color: %1;").arg(look::kTitleText));
    // Centred vertically in the 120-point row: y = 50.
    nameLabel_->setGeometry(15, (kHeight - 20) / 2, kLabelWidth, 20);
    int x = 15 + kLabelWidth + 15;
    for (int i = 0; i < 3; ++i) {
        auto* slot = new FillImageView(contentView());
        slot->setObjectName(QString("storePhoto%1").arg(i + 1));
        // Slot tags are 3331 to 3333, and delete-button tags are 3341 to 3343.
        slot->setProperty("tag", kImageTag + 1 + i);
        slot->setGeometry(x, (kHeight - side) / 2, side, side);
        slot->setPixmap(AppImages::imageNamed("UploadPhotos"));
        // i is captured by value, so each slot reports its own number.
        Gestures::onTap(slot, [this, i] { imgClick(i + 1); });
        imageViews_[i] = slot;

        auto* clear = new QPushButton(contentView());
        clear->setObjectName(QString("storePhotoClear%1").arg(i + 1));
        clear->setProperty("tag", kClearTag + 1 + i);
        // QRect::right() is x + width − 1, so right() + 1 − 15 puts the button flush with the
        // slot's right edge. For a slot at 100 with side 85, the button is at x 170.
        clear->setGeometry(slot->geometry().right() + 1 - kRemoveButtonSide, slot->y(),
                           kRemoveButtonSide, kRemoveButtonSide);
        clear->setIcon(AppImages::imageNamed("x_alt"));
        clear->setIconSize(QSize(kRemoveButtonSide, kRemoveButtonSide));
        clear->setStyleSheet("QPushButton { border: none; background: transparent; }");
        // Stays hidden until setImageDic finds an address for the slot.
        clear->hide();
        connect(clear, &QPushButton::clicked, this, [this, i] { clearButtonClick(i + 1); });
        clearButtons_[i] = clear;
        x += side + 10;
    }
}

void PhotoCell::setImageDic(const QJsonObject& imageDic) {
    imageDic_ = imageDic;
    for (int i = 0; i < 3; ++i) {
        const QJsonValue value = imageDic_.value(QString::number(i + 1));
        // Only a missing key or an empty string counts as empty. Any other value, a number or null
        // too, is turned into text by JsonValue::describe and loaded as the address.
        const bool empty = value.isUndefined() || (value.isString() && value.toString().isEmpty());
        if (empty) {
            // Cancels any load under way for the slot so it does not replace the placeholder.
            ImageLoader::shared().cancel(imageViews_[i]);
            imageViews_[i]->setPixmap(AppImages::imageNamed("UploadPhotos"));
        } else {
            ImageLoader::shared().setImage(imageViews_[i], QUrl(JsonValue::describe(value)));
        }
        clearButtons_[i]->setVisible(!empty);
    }
}

void PhotoCell::imgClick(int index) {
    if (!delegate_) return;
    // A hidden delete mark means an empty slot, which gets the one-argument call; a filled slot
    // also passes its image view.
    if (clearButtons_.at(index - 1)->isHidden())
        delegate_->didClickImageAtindex(index);
    else
        delegate_->didClickImageAtindex(index, imageViews_.at(index - 1));
}

void PhotoCell::clearButtonClick(int index) {
    // Without a delegate the tap is ignored.
    if (delegate_) delegate_->didClearButtonAtindex(index);
}
