/*
 * Builds the empty-list cell's picture, message and hidden button, then sizes and places them from
 * the screen size. The constructor must call buildViews before awakeFromNib, because awakeFromNib
 * styles the label and button that buildViews makes. awakeFromNib computes the picture's offset
 * and size and the button's size once from the screen, and layoutSubviews stacks the three views
 * from those stored values, centred in the cell's current width with fixed gaps.
 */
#include "market/EmptySkuCell.h"

#include <QPushButton>

#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kLabelGap = 15;
constexpr int kLabelHeight = 60;
constexpr int kButtonGap = 10;
}  // namespace

EmptySkuCell::EmptySkuCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    buildViews();
    awakeFromNib();
}

void EmptySkuCell::buildViews() {
    setSelectionStyle(SelectionStyleNone);
    QWidget* content = contentView();
    topImageView_ = new Label(content);
    topImageView_->setObjectName("topImageView");
    topImageView_->setScaledContents(true);
    topImageView_->setPixmap(AppImages::imageNamed("empty_task"));
    messageLabel_ = new Label(content);
    messageLabel_->setObjectName("messageLabel");
    messageLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    messageLabel_->setWordWrap(true);
    messageLabel_->setText(QStringLiteral("暂无任务"));
    recommendBtn_ = new QPushButton(QStringLiteral("看看推荐任务"), content);
    recommendBtn_->setObjectName("recommendBtn");
    recommendBtn_->setFont(Fonts::systemFont(look::kBodyFontSize));
}

void EmptySkuCell::awakeFromNib() {
    const qreal w = Screen::width();
    const qreal h = Screen::height();
    // The picture sits 150 points above the middle of the height left under the navigation bar
    // less 50; for instance, a 667-high screen under a 64-point bar gives (667 - 64 - 50) * 0.5 -
    // 150 = 126.5.
    imageY_ = ((h - look::kNavigationBarHeight) - 50) * 0.5 - 150;
    // Only a 320-wide screen gets the shorter 35-point button.
    recomBtnH_ = Screen::width() == 320 ? 35 : 40;
    recommendBtn_->hide();
    // The square picture scales with the screen width, 90 points at 375, so a 320-wide screen
    // gives 76.8.
    imageH_ = imageW_ = w * 90 / 375;
    // The text is escaped before being wrapped in the paragraph, so the message shows literally;
    // the line-distance style sets the 8-point gap between lines.
    messageLabel_->setMarkup(
        "<p align=\"center\" style=\"-qt-line-height-type: line-distance; line-height: 8px\">" +
        messageLabel_->text().toHtmlEscaped() + "</p>");
    messageLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    messageLabel_->setStyleSheet(QString("color: %1;").arg(look::kGreyText));
    recomBtnW_ = w / 3;
    recommendBtn_->setStyleSheet(
        QString("QPushButton { background: white; border: 1px solid %1; border-radius: %2px;"
                " color: %1; }")
            .arg(look::kBrandOrange)
            .arg(look::kSmallCornerRadius));
    // Places the views now with the values just computed.
    layoutSubviews();
}

void EmptySkuCell::layoutSubviews() {
    TableCell::layoutSubviews();
    // Skips layout until buildViews has made the views.
    if (!topImageView_) return;
    const int w = width();
    // Centred horizontally: with w = 375 and imageW_ = 90 the picture starts at 142.5, which
    // toRect rounds.
    const QRectF picture((w - imageW_) / 2, imageY_, imageW_, imageH_);
    topImageView_->setGeometry(picture.toRect());
    // The label starts 15 points under the picture, inset 20 on each side; the button goes 10
    // points under the label's fixed 60-point height.
    const int labelTop = int(picture.bottom()) + kLabelGap;
    messageLabel_->setGeometry(20, labelTop, w - 40, kLabelHeight);
    recommendBtn_->setGeometry(
        QRectF((w - recomBtnW_) / 2, labelTop + kLabelHeight + kButtonGap, recomBtnW_, recomBtnH_)
            .toRect());
}
