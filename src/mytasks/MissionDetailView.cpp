/*
 * Builds the review-detail header and stacks its parts from top to bottom. setUI makes the labels,
 * the three grey bars and the separator once, and lays them out so the header already has a
 * height. setModel copies the case, fills the title, publisher, price and logo, and runs fillState
 * to apply the state rules for the node code. It then runs layoutHeader, which places everything
 * and resizes the widget to its content height. fillState passes its choices to the layout only
 * through estimateWidth_, estimateGap_, barTwoAfter_, stateImageSize_ and stateImageOutset_, so
 * layoutHeader must run after it.
 */
#include "mytasks/MissionDetailView.h"

#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <QRegion>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "mytasks/MissionOrder.h"
#include "mytasks/OrderState.h"
#include "mytasks/ViewStyle.h"
#include "platform/Clock.h"
#include "platform/RoundPictureLabel.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/MoneyFormat.h"

namespace {
constexpr int kGapBarHeight = 8;
constexpr const char* kReasonColor = look::kWarningRed;

// A plain view filled with the given hex colour and carrying the given object name, used for the
// grey gap bars and the separator.
QWidget* bar(QWidget* parent, const char* color, const char* name) {
    QWidget* view = viewStyle::colorView(parent, colorHex::colorWithHexString(color));
    view->setObjectName(name);
    return view;
}

// A label's height for its text; an empty label takes no height.
int labelHeight(const QLabel* label, int width) {
    // An empty label measures 0, so a section with no text collapses and whatever follows moves
    // up.
    if (label->text().isEmpty()) return 0;
    // A wrapping label is measured at the width it will get; other labels take their one-line size
    // hint.
    return label->wordWrap() ? label->heightForWidth(width) : label->sizeHint().height();
}

int textWidth(const QLabel* label) {
    // An empty label is 0 wide, so a neighbour placed after it starts right at the left margin
    // plus the gap.
    return label->text().isEmpty() ? 0 : label->sizeHint().width();
}
}  // namespace

MissionDetailView::MissionDetailView(QWidget* parent) : QWidget(parent) {
    setUI();
}

void MissionDetailView::setUI() {
    titleLabel_ = viewStyle::label(this, look::kHeadlineFontSize, look::kDarkText);
    titleLabel_->setWordWrap(true);
    stateLabel_ = viewStyle::label(this, look::kTitleFontSize);
    stateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown only until fillState replaces this text or clears it.
    stateLabel_->setText(QStringLiteral("进行中"));
    priceLabel_ = viewStyle::label(this, look::kLargeFontSize);
    teamLabel_ = viewStyle::label(this, look::kSmallFontSize, look::kBodyText);
    timelabel_ = viewStyle::label(this, look::kCaptionFontSize, look::kTitleText);
    countdownLabel_ = viewStyle::label(this, look::kSmallFontSize, look::kBodyText);
    countdownLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    teamImage_ = new RoundPictureLabel(this);
    teamImage_->setScaledContents(true);
    // The logo keeps this fixed square size; layoutHeader only moves it.
    teamImage_->resize(MissionOrder::kLogoSize, MissionOrder::kLogoSize);
    teamImage_->setPixmap(AppImages::imageNamed("team_DefaultAvatar"));
    stateImage_ = new Label(this);
    stateImage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The default state image; code 5 may swap it and its size, and every other code hides it.
    stateImage_->setPixmap(AppImages::imageNamed("task-cansubmit"));
    gapViewOne_ = bar(this, look::kPageBackground, "gapViewOne");
    gapViewTwo_ = bar(this, look::kPageBackground, "gapViewTwo");
    gapViewThree_ = bar(this, look::kPageBackground, "gapViewThree");
    estimateLabel_ = viewStyle::label(this, look::kBodyFontSize, look::kDarkText);
    numberNameLabel_ = viewStyle::label(this, look::kCaptionFontSize, look::kCaptionText);
    numberNameLabel_->setText(QStringLiteral("任务编号"));
    numberLabel_ = viewStyle::label(this, look::kCaptionFontSize, look::kTitleText);
    timeNameLabel_ = viewStyle::label(this, look::kCaptionFontSize, look::kCaptionText);
    reasonLabel_ = viewStyle::label(this, look::kBodyFontSize, kReasonColor);
    reasonLabel_->setWordWrap(true);
    sectionLabel_ = viewStyle::label(this, look::kRowFontSize, look::kDarkText);
    sectionLabel_->setText(QStringLiteral("任务详情"));
    lineView_ = bar(this, look::kCellSeparator, "lineView");

    const std::pair<QWidget*, const char*> names[] = {
        {titleLabel_, "titleLabel"},       {stateLabel_, "stateLabel"},
        {priceLabel_, "priceLabel"},       {teamLabel_, "teamLabel"},
        {timelabel_, "timelabel"},         {countdownLabel_, "countdownLabel"},
        {teamImage_, "teamImage"},         {stateImage_, "stateImage"},
        {estimateLabel_, "estimateLabel"}, {numberNameLabel_, "numberNameLabel"},
        {numberLabel_, "numberLabel"},     {timeNameLabel_, "timeNameLabel"},
        {reasonLabel_, "reasonLabel"},     {sectionLabel_, "sectionLabel"}};
    for (const auto& [view, name] : names) view->setObjectName(name);
    // Laying out once here gives the empty header a height before any model arrives.
    layoutHeader();
}

QPushButton* MissionDetailView::cancelBtn() {
    // Made without a parent; only codes 3 and 4 in fillState put it into this view, and
    // layoutHeader places it only when this view is its parent.
    if (!cancelBtn_) {
        cancelBtn_ = new QPushButton(QStringLiteral("撤回"));
        cancelBtn_->setObjectName("cancelBtn");
        cancelBtn_->setFocusPolicy(Qt::NoFocus);
        cancelBtn_->setFont(Fonts::systemFont(look::kSmallFontSize));
        cancelBtn_->setStyleSheet(
            QString("QPushButton { color: %1; background: white; border: 1px solid %1;"
                    " border-radius: %2px; }")
                .arg(look::kBrandOrange)
                .arg(look::kButtonCornerRadius));
    }
    return cancelBtn_;
}

void MissionDetailView::setModel(const OrderModel& model) {
    model_ = model;
    const qint64 code = model.nodeCode();
    titleLabel_->setText(model.busiName);
    teamLabel_->setText(model.compName);
    // With a unit the price is rich text from priceString; without one it is plain "¥" plus the
    // amount in the price colour.
    if (!model.unit.isEmpty()) {
        priceLabel_->setMarkup(priceString(code));
    } else {
        priceLabel_->setFont(Fonts::systemFont(look::kLargeFontSize));
        viewStyle::setTextColor(priceLabel_, colorHex::colorWithHexString(viewStyle::kPriceColor));
        // comm holds fen as text; MoneyFormat turns it into yuan text for display.
        priceLabel_->setText(QStringLiteral("¥%1").arg(MoneyFormat::yuanTextOfFenText(model.comm)));
    }
    ImageLoader::shared().setImage(teamImage_, QUrl(model.compLogo),
                                   AppImages::imageNamed("team_DefaultAvatar"));
    // fillState must run before layoutHeader, because the layout reads the choices it stores.
    fillState(code);
    layoutHeader();
}

QString MissionDetailView::priceString(qint64) const {
    return viewStyle::priceMarkup(QStringLiteral("¥") + MoneyFormat::yuanTextOfFenText(model_.comm),
                                  model_.unit);
}

QString MissionDetailView::countInfo() const {
    return model_.countInfo(Clock::now());
}

QString MissionDetailView::estimatedDate() const {
    const QDateTime submitted =
        QDateTime::fromString(model_.subTime, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // A submission time in any other format gives an empty estimate, which then takes no height in
    // the layout.
    if (!submitted.isValid()) return QString();
    const QDate day = submitted.date();
    const int n = day.daysInMonth();
    int y = day.year();
    int m = day.month();
    int e = day.day() + 15;
    // Days past the month's end carry into the next month. For day 20 of a 30-day month, 35 - 30
    // gives day 5 of the following month; for day 25 of December (31 days), 40 - 31 gives 9
    // January of the next year.
    if (e > n) {
        e -= n;
        if (m == 12) {
            m = 1;
            ++y;
        } else {
            ++m;
        }
    }
    return QStringLiteral("预计%1年%2月%3日之前完成审核").arg(y).arg(m).arg(e);
}

void MissionDetailView::showReason(const QString& caption, int width) {
    // The caption takes a fixed width so that the reason text beside it starts at a known x. The
    // gap under the first bar becomes 14 instead of the default 12.
    estimateLabel_->setText(caption);
    estimateLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    viewStyle::setTextColor(estimateLabel_, colorHex::colorWithHexString(kReasonColor));
    estimateWidth_ = width;
    estimateGap_ = 14;
    reasonLabel_->setText(model_.disposeInfo);
}

void MissionDetailView::fillState(qint64 code) {
    // The state, its colours, its image and the countdown text are all worked out for the current
    // time.
    const OrderState state = OrderState::ofOrder(model_, Clock::now());
    countdownLabel_->setText(state.countInfo);
    countdownLabel_->hide();
    // With no known state, or with code 2, the state line, time line and reason stay empty and
    // only the case number is shown.
    if (!state.known || code == 2) {
        // No review state to show: the state line stays empty.
        stateLabel_->clear();
        stateImage_->hide();
        numberLabel_->setText(model_.caseNbr);
        return;
    }
    stateLabel_->setText(state.stateText);
    viewStyle::setTextColor(stateLabel_, colorHex::colorWithHexString(state.stateColor));
    numberLabel_->setText(model_.caseNbr);
    // Codes -3 and 0 show the handling time from completeTime; all other codes show the submission
    // time.
    const bool handled = code == -3 || code == 0;
    timeNameLabel_->setText(handled ? QStringLiteral("处理时间") : QStringLiteral("提交时间"));
    timelabel_->setText(handled ? model_.completeTime : model_.subTime);
    // Hidden for every code; case 5 shows it again.
    stateImage_->hide();
    switch (code) {
        case -3:
            showReason(QStringLiteral("失败原因:"), 80);
            break;
        case -2:
            // This caption is longer than the one for codes -3 and 5, so its column is 100 wide
            // instead of 80.
            showReason(QStringLiteral("不通过原因:"), 100);
            break;
        case 0:
            // A passed case shows "+amount元" in place of the unit price. The estimate and the
            // first bar are hidden, and the second bar moves up to where the first bar was.
            priceLabel_->setFont(Fonts::systemFont(look::kLargeFontSize));
            viewStyle::setTextColor(priceLabel_,
                                    colorHex::colorWithHexString(viewStyle::kPriceColor));
            priceLabel_->setText(
                QStringLiteral("+%1元").arg(MoneyFormat::yuanTextOfFenText(model_.comm)));
            estimateLabel_->hide();
            gapViewOne_->hide();
            barTwoAfter_ = BarTwoAfter::Logo;
            break;
        case 3:
        case 4:
            // Under review, the caption column holds the estimated date at its own text width,
            // because estimateWidth_ stays 0.
            estimateLabel_->setText(estimatedDate());
            // Each call returns the same lazily made button, which is now put into this view.
            cancelBtn()->setParent(this);
            cancelBtn()->show();
            barTwoAfter_ = BarTwoAfter::Estimate;
            break;
        case 5:
            showReason(QStringLiteral("不通过原因:"), 80);
            stateImage_->show();
            // An expired case keeps the image it was built with.
            if (state.countInfo != QStringLiteral("已过期")) {
                stateImage_->setPixmap(AppImages::imageNamed(state.stateImage));
                const bool cant = state.stateImage == QLatin1String("task-cant");
                // The task-cant image is 71 wide and reaches 1 px past the right margin; the other
                // images are 61 wide.
                stateImageSize_ = cant ? QSize(71, 20) : QSize(61, 20);
                stateImageOutset_ = cant ? 1 : 0;
            }
            // With no reason text the second bar follows the caption, because the reason label
            // measures 0 high.
            if (model_.disposeInfo.isEmpty()) barTwoAfter_ = BarTwoAfter::Estimate;
            break;
        default:
            break;
    }
}

void MissionDetailView::layoutHeader() {
    // Before the header has a width of its own it uses its parent's width, and 375 when it has no
    // parent either.
    const int w = width() > 0 ? width() : parentWidget() ? parentWidget()->width() : 375;
    const int stateRight = w - look::kCardMargin;
    const QSize state = stateLabel_->sizeHint();
    // The state text is right-aligned in a fixed kStateWidth column that ends at the right margin.
    stateLabel_->setGeometry(stateRight - MissionOrder::kStateWidth, 14, MissionOrder::kStateWidth,
                             state.height());

    // The title keeps a 25 gap before the state column and cannot be narrower than 0.
    const int titleWidth =
        std::max(0, stateRight - MissionOrder::kStateWidth - 25 - look::kCardMargin);
    titleLabel_->setGeometry(look::kCardMargin, 13, titleWidth,
                             std::max(labelHeight(titleLabel_, titleWidth), state.height()));
    // QRect::bottom() is top + height - 1, so the + 1 comes before the 8 gap.
    int y = titleLabel_->geometry().bottom() + 1 + 8;
    priceLabel_->setGeometry(QRect(QPoint(look::kCardMargin, y), priceLabel_->sizeHint()));
    y = priceLabel_->geometry().bottom() + 1 + 8;

    teamImage_->move(look::kCardMargin, y);
    const int logoCentre = y + MissionOrder::kLogoSize / 2;
    const QSize team = teamLabel_->sizeHint();
    teamLabel_->setGeometry(look::kCardMargin + MissionOrder::kLogoSize + 5,
                            logoCentre - team.height() / 2, team.width(), team.height());
    // The state image ends at the right margin, moved right by its outset, and is centred on the
    // logo.
    stateImage_->setGeometry(stateRight + stateImageOutset_ - stateImageSize_.width(),
                             logoCentre - stateImageSize_.height() / 2, stateImageSize_.width(),
                             stateImageSize_.height());
    const QSize countdown = countdownLabel_->sizeHint();
    // The countdown sits 14 above the state image and ends at the right margin.
    countdownLabel_->setGeometry(stateRight - countdown.width(),
                                 stateImage_->y() - 14 - countdown.height(), countdown.width(),
                                 countdown.height());
    const int logoBottom = y + MissionOrder::kLogoSize;

    gapViewOne_->setGeometry(0, logoBottom + 14, w, kGapBarHeight);
    const int barOneBottom = logoBottom + 14 + kGapBarHeight;
    // estimateWidth_ is 0 unless showReason fixed it; 0 means the caption is as wide as its text.
    const int estimateWidth = estimateWidth_ > 0 ? estimateWidth_ : textWidth(estimateLabel_);
    const int estimateHeight =
        estimateLabel_->text().isEmpty() ? 0 : estimateLabel_->sizeHint().height();
    estimateLabel_->setGeometry(look::kCardMargin, barOneBottom + estimateGap_, estimateWidth,
                                estimateHeight);
    // The reason starts 5 after the caption and wraps within the space left before 15 from the
    // right edge.
    const int reasonLeft = look::kCardMargin + estimateWidth + 5;
    const int reasonWidth = std::max(0, w - 15 - reasonLeft);
    reasonLabel_->setGeometry(reasonLeft, estimateLabel_->y(), reasonWidth,
                              labelHeight(reasonLabel_, reasonWidth));

    int barTwoTop = 0;
    // fillState chooses which element the second bar follows; the default is the reason text.
    switch (barTwoAfter_) {
        case BarTwoAfter::Reason:
            barTwoTop = reasonLabel_->y() + reasonLabel_->height() + 14;
            break;
        case BarTwoAfter::Logo:
            barTwoTop = logoBottom + 14;
            break;
        case BarTwoAfter::Estimate:
            barTwoTop = estimateLabel_->y() + estimateLabel_->height() + 14;
            break;
    }
    gapViewTwo_->setGeometry(0, barTwoTop, w, kGapBarHeight);
    const int barTwoBottom = barTwoTop + kGapBarHeight;
    if (cancelBtn_ && cancelBtn_->parentWidget() == this)
        cancelBtn_->setGeometry(w - look::kCardMargin - 62, barTwoBottom + 20, 62, 26);

    const QSize numberName = numberNameLabel_->sizeHint();
    numberNameLabel_->setGeometry(QRect(QPoint(look::kCardMargin, barTwoBottom + 10), numberName));
    const QSize number = numberLabel_->sizeHint();
    // The case number sits 16 after its caption and is centred on the caption's height.
    numberLabel_->setGeometry(numberNameLabel_->geometry().right() + 1 + 16,
                              numberNameLabel_->geometry().center().y() - number.height() / 2,
                              number.width(), number.height());
    // The time caption reuses the number caption's height so both rows line up; its width comes
    // from its text, so an empty caption is 0 wide.
    const int timeNameHeight = numberName.height();
    timeNameLabel_->setGeometry(look::kCardMargin, numberNameLabel_->geometry().bottom() + 1 + 10,
                                textWidth(timeNameLabel_), timeNameHeight);
    const QSize time = timelabel_->sizeHint();
    timelabel_->setGeometry(timeNameLabel_->geometry().right() + 1 + 16,
                            timeNameLabel_->y() + timeNameHeight / 2 - time.height() / 2,
                            time.width(), time.height());
    const int barThreeTop = timeNameLabel_->y() + timeNameHeight + 14;
    gapViewThree_->setGeometry(0, barThreeTop, w, kGapBarHeight);
    sectionLabel_->setGeometry(QRect(QPoint(look::kCardMargin, barThreeTop + kGapBarHeight + 10),
                                     sectionLabel_->sizeHint()));
    const int lineTop = sectionLabel_->geometry().bottom() + 1 + 10;
    lineView_->setGeometry(look::kCardMargin, lineTop, stateRight - look::kCardMargin, 1);
    // The header is exactly as tall as its content: it ends 5 below the 1-pixel separator, at the
    // width used for the layout.
    resize(w, lineTop + 1 + 5);
}
