/*
 * Builds, once, the header of a task the worker has grabbed, from a shared OrderHeaderModel, using
 * absolute positions worked out from the screen width and the wrapped height of the task name. The
 * constructor picks the state flag, and resetSelf then lays out the top section, the map block
 * between two 10-pixel separators, and finally the view's own height. A map tap goes through
 * mapClick to the delegate, if one is set. The remaining-time text comes from a temporary
 * OrderModel that carries only the deadline.
 */
#include "taskdetail/OrderDetailHeaderOtherView.h"

#include "cases/DetailViews.h"
#include "cases/OrderModel.h"
#include "kits/ImageLoader.h"
#include "platform/Clock.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Look.h"
#include "taskdetail/HeaderTexts.h"
#include "taskdetail/OrderDetailHeaderOtherViewDelegate.h"
#include "taskdetail/TaskMapBlock.h"

OrderDetailHeaderOtherView::OrderDetailHeaderOtherView(const QRect& frame,
                                                       std::shared_ptr<OrderHeaderModel> orderModel,
                                                       QWidget* parent)
    : QWidget(parent), orderModel_(std::move(orderModel)) {
    setObjectName("orderDetailHeaderOtherView");
    setGeometry(frame);
    DetailViews::setBackground(this, look::kWhite);
    // Any orderType other than 1 leaves flagStr_ empty and flagColor_ at its default, so the state
    // label starts blank. This must run before resetSelf, which reads both fields.
    if (orderModel_->orderType == 1) {
        flagStr_ = QStringLiteral("进行中");
        flagColor_ = colorHex::colorWithHexString(look::kBrandOrange);
    }
    resetSelf();
}

// sectionTwo_ is created in resetSelf, which the constructor calls, so it is set once construction
// ends.
MapView* OrderDetailHeaderOtherView::mapView() const {
    return sectionTwo_->mapView();
}

QString OrderDetailHeaderOtherView::countInfo() const {
    // Only deadLine is copied, so the text depends on the deadline and the current clock alone.
    OrderModel deadline;
    deadline.deadLine = orderModel_->deadLine;
    return deadline.countInfo(Clock::now());
}

bool OrderDetailHeaderOtherView::judgeInCircle() const {
    return HeaderTexts::judgeInCircle(orderModel_->inside, orderModel_->havegrid);
}

void OrderDetailHeaderOtherView::resetSelf() {
    const int w = Screen::width();
    const OrderHeaderModel& m = *orderModel_;
    // The name wraps within w - 92 so that it ends 14 pixels short of the 50-wide state label
    // placed at w - 64.
    const int t = HeaderTexts::nameHeight(m.pname, w - 92);
    // The 92 pixels below the name hold the price row and the team row. For example, t = 20 gives
    // h1 = 112, the price row at 45 and the logo at 79.
    const int h1 = t + 92;
    sectionOne_ = new QWidget(this);
    sectionOne_->setGeometry(0, 0, w, h1);

    QLabel* name =
        DetailViews::label(sectionOne_, look::kHeadlineFontSize, look::kDarkText, m.pname);
    name->setObjectName("pnameLabel");
    name->setWordWrap(true);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->setGeometry(14, 14, w - 92, t + 5);
    stateLabel_ =
        DetailViews::label(sectionOne_, look::kBodyFontSize, look::kBrandOrange, flagStr_);
    stateLabel_->setObjectName("stateLabel");
    QPalette palette = stateLabel_->palette();
    palette.setColor(QPalette::WindowText, flagColor_);
    stateLabel_->setPalette(palette);
    stateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stateLabel_->setGeometry(w - 14 - 50, 14, 50, 25);

    // The price and the remaining time share this row; each is w / 2 wide, the time text
    // right-aligned.
    const int priceTop = h1 - 42 - 25;
    priceLabel_ = new Label(sectionOne_);
    priceLabel_->setObjectName("priceLabel");
    HeaderTexts::setPrice(priceLabel_, m.commdesc, m.unit);
    priceLabel_->setGeometry(14, priceTop, w / 2, 25);
    const QString remaining = countInfo();
    countLabel_ = DetailViews::label(sectionOne_, look::kSmallFontSize, look::kBodyText, remaining);
    countLabel_->setObjectName("countLabel");
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countLabel_->setGeometry(w - 14 - w / 2, priceTop, w / 2, 25);

    auto* logo = new Label(sectionOne_);
    logo->setObjectName("teamLogo");
    logo->setScaledContents(true);
    logo->setGeometry(14, h1 - 13 - 20, 20, 20);
    const QPixmap placeholder = AppImages::imageNamed("team_DefaultAvatar");
    logo->setPixmap(placeholder);
    if (!m.headportrait.isEmpty())
        ImageLoader::shared().setImage(logo, QUrl(m.headportrait), placeholder);
    QLabel* team =
        DetailViews::label(sectionOne_, look::kSmallFontSize, look::kBodyText, m.compname);
    team->setObjectName("teamNameLabel");
    team->setGeometry(44, h1 - 33, w - 130, 20);

    // Paused wins over being outside the range. Otherwise inside equal to "0" picks the
    // cannot-submit image, and any other value picks the can-submit image.
    stateImageName_ = m.isStop == QStringLiteral("1")   ? QStringLiteral("task-pause")
                      : m.inside == QStringLiteral("0") ? QStringLiteral("task-cant")
                                                        : QStringLiteral("task-cansubmit");
    rightImgView_ = DetailViews::image(sectionOne_, stateImageName_);
    rightImgView_->setObjectName("rightImgView");
    rightImgView_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    rightImgView_->setGeometry(w - 14 - 130, h1 - 33, 130, 20);

    // Stacked below the top section are a separator at h1, the map block at h1 + 10 and a second
    // separator at h1 + 230.
    DetailViews::filled(this, look::kPageBackground)->setGeometry(0, h1, w, 10);
    sectionTwo_ = new TaskMapBlock(this, judgeInCircle(), 13);
    sectionTwo_->setGeometry(0, h1 + 10, w, TaskMapBlock::kHeight);
    sectionTwo_->setTapHandler([this] { mapClick(); });
    DetailViews::filled(this, look::kPageBackground)->setGeometry(0, h1 + 230, w, 10);
    // Only the height changes; t + 332 equals h1 + 240, the bottom of the second separator, while
    // position and width keep their values from the frame.
    setGeometry(x(), y(), width(), t + 332);

    // Overrides: a paused task hides the time left; an expired case says so instead.
    if (m.isStop == QStringLiteral("1")) countLabel_->hide();
    // The match is on the exact text that countInfo returns. An expired case also hides the state
    // image and clears stateImageName_, so the getter reports it as hidden. The palette copied
    // earlier is reused for the red text.
    if (remaining == QStringLiteral("已过期")) {
        stateLabel_->setText(QStringLiteral("已过期"));
        palette.setColor(QPalette::WindowText, colorHex::colorWithHexString(look::kWarningRed));
        stateLabel_->setPalette(palette);
        countLabel_->hide();
        rightImgView_->hide();
        stateImageName_.clear();
    }
}

// With no delegate set, the tap is ignored.
void OrderDetailHeaderOtherView::mapClick() {
    if (delegate_) delegate_->orderDetailHeaderOtherViewDidClickMap();
}
