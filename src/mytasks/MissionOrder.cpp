/*
 * Draws one case as a list row. Each child view is created by its getter on first use, so setUI,
 * the fill methods and layoutRow can call getters in any order; setUI names the views, sets the
 * fixed sizes and does a first layout. setModel copies the model, fills title, publisher, price
 * and logo, lets OrderState decide the state text, colour, time line, countdown and state image,
 * and lays out again; resizeEvent also lays out. layoutRow places everything from the row's size
 * and the views' size hints, so it runs after the texts are set.
 */
#include "mytasks/MissionOrder.h"

#include <QRegion>
#include <QUrl>
#include <algorithm>

#include "kits/ImageLoader.h"
#include "mytasks/OrderState.h"
#include "mytasks/ViewStyle.h"
#include "platform/Clock.h"
#include "platform/FillBackground.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/MoneyFormat.h"

namespace {
// Height of the grey strip at the top of each row that parts it from the row above.
constexpr int kOrderGapHeight = 8;
constexpr int kMarkSize = 16;

// The state image's size on the row, by the image and why it was chosen.
QSize stateImageSize(const OrderState& state) {
    // Size of the frame on the row, which layoutRow uses: task-cant is 109 wide when the state
    // asks for the wide image and 71 otherwise; images other than the two named get 61x20.
    if (state.stateImage == QLatin1String("buketijiao")) return {69, 18};
    if (state.stateImage == QLatin1String("task-cant"))
        return state.wideStateImage ? QSize(109, 20) : QSize(71, 20);
    return {61, 20};
}
}  // namespace

MissionOrder::MissionOrder(const QRect& frame, QWidget* parent) : QWidget(parent) {
    // Geometry is set before setUI so the first layoutRow already works with the row's real size.
    setGeometry(frame);
    setUI();
}

QLabel* MissionOrder::titleLabel() {
    // Like every getter here, creates its view on the first call and returns the same one
    // afterwards.
    if (!titleLabel_) titleLabel_ = viewStyle::label(this, look::kRowFontSize, look::kDarkText);
    return titleLabel_;
}

QLabel* MissionOrder::stateLabel() {
    if (!stateLabel_) {
        stateLabel_ = viewStyle::label(this, look::kBodyFontSize);
        stateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return stateLabel_;
}

Label* MissionOrder::priceLabel() {
    if (!priceLabel_) priceLabel_ = viewStyle::label(this, look::kLargeFontSize);
    return priceLabel_;
}

QLabel* MissionOrder::teamLabel() {
    if (!teamLabel_) teamLabel_ = viewStyle::label(this, look::kSmallFontSize, look::kBodyText);
    return teamLabel_;
}

Label* MissionOrder::timelabel() {
    if (!timelabel_) timelabel_ = viewStyle::label(this, look::kSmallFontSize, look::kBodyText);
    return timelabel_;
}

QLabel* MissionOrder::countdownLabel() {
    if (!countdownLabel_) {
        countdownLabel_ = viewStyle::label(this, look::kSmallFontSize, look::kBodyText);
        countdownLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return countdownLabel_;
}

QLabel* MissionOrder::teamImage() {
    if (!teamImage_) {
        teamImage_ = new RoundPictureLabel(this);
        teamImage_->setScaledContents(true);
    }
    return teamImage_;
}

QLabel* MissionOrder::stateImage() {
    if (!stateImage_) {
        // The picture keeps its own size, on the right of a wider frame.
        stateImage_ = new Label(this);
        stateImage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return stateImage_;
}

QWidget* MissionOrder::gapView() {
    if (!gapView_) {
        gapView_ = new QWidget(this);
        fillBackground(gapView_, colorHex::colorWithHexString(look::kPageBackground));
    }
    return gapView_;
}

QLabel* MissionOrder::saveMark() {
    if (!saveMark_) {
        saveMark_ = viewStyle::label(this, look::kSmallFontSize, look::kWhite);
        saveMark_->setText(QStringLiteral("存"));
        saveMark_->setAlignment(Qt::AlignCenter);
        // A leaf view: its style sheet reaches nothing else.
        saveMark_->setStyleSheet(
            QString("QLabel { color: %1; background: %2; border-radius: %3px; }")
                .arg(look::kWhite, look::kBrandOrange)
                .arg(look::kSmallCornerRadius));
    }
    return saveMark_;
}

void MissionOrder::setUI() {
    const std::pair<QWidget*, const char*> views[] = {
        {titleLabel(), "titleLabel"}, {stateLabel(), "stateLabel"},
        {priceLabel(), "priceLabel"}, {teamLabel(), "teamLabel"},
        {timelabel(), "timelabel"},   {countdownLabel(), "countdownLabel"},
        {teamImage(), "teamImage"},   {stateImage(), "stateImage"},
        {gapView(), "gapView"},       {saveMark(), "saveMark"}};
    // Object names let the views be found by name, e.g. with findChild.
    for (const auto& [view, name] : views) view->setObjectName(name);
    // The logo is a circle, the draft mark a square with rounded corners of 2.
    teamImage()->resize(kLogoSize, kLogoSize);
    saveMark()->resize(kMarkSize, kMarkSize);
    // Default logo until setModel loads the publisher's.
    teamImage()->setPixmap(AppImages::imageNamed("team_DefaultAvatar"));
    // Draft mark and state image stay hidden until a model asks for them.
    saveMark()->hide();
    stateImage()->hide();
    layoutRow();
}

void MissionOrder::setModel(const OrderModel& model) {
    // Stored first because fillPrice and fillState read model_, not the argument.
    model_ = model;
    const qint64 code = model.nodeCode();
    saveMark()->setVisible(model.isSave);
    titleLabel()->setText(model.busiName);
    teamLabel()->setText(model.compName);
    fillPrice(code);
    ImageLoader::shared().setImage(teamImage(), QUrl(model.compLogo),
                                   AppImages::imageNamed("team_DefaultAvatar"));
    fillState(code);
    // Laid out again because new texts change the size hints.
    layoutRow();
}

void MissionOrder::fillPrice(qint64 code) {
    Label* price = priceLabel();
    // Code 0 or a case without unit shows plain text: code 0 "+amount元", code 2 the commission
    // text, any other code "¥amount"; the code 2 branch is reached only when the unit is empty.
    if (code == 0 || model_.unit.isEmpty()) {
        // Font and colour are set on every fill so a reused row keeps no earlier styling.
        price->setFont(Fonts::systemFont(look::kLargeFontSize));
        viewStyle::setTextColor(price, colorHex::colorWithHexString(viewStyle::kPriceColor));
        if (code == 0)
            price->setText(
                QStringLiteral("+%1元").arg(MoneyFormat::yuanTextOfFenText(model_.comm)));
        else if (code == 2)
            price->setText(model_.commDes);
        else
            price->setText(QStringLiteral("¥%1").arg(MoneyFormat::yuanTextOfFenText(model_.comm)));
        return;
    }
    // Any other code with a unit gets the markup of priceString.
    price->setMarkup(priceString(code));
}

QString MissionOrder::priceString(qint64 code) const {
    // Code 2 leads with the commission text instead of the yuan amount.
    const QString lead = code == 2
                             ? model_.commDes
                             : QStringLiteral("¥") + MoneyFormat::yuanTextOfFenText(model_.comm);
    return viewStyle::priceMarkup(lead, model_.unit);
}

QString MissionOrder::countInfo() const {
    // Reads the clock on each call, so the text changes as time passes.
    return model_.countInfo(Clock::now());
}

QString MissionOrder::timeInfo(qint64 code) const {
    // Code 0 shows the handling time, every other code the submission time.
    const QString line = code == 0 ? QStringLiteral("处理时间\n") + model_.completeTime
                                   : QStringLiteral("提交时间\n") + model_.subTime;
    return QStringLiteral(
               "<p align=\"right\" style=\"-qt-line-height-type: line-distance; "
               "line-height: 8px\">%1</p>")
        .arg(line.toHtmlEscaped().replace('\n', QLatin1String("<br>")));
}

void MissionOrder::fillState(qint64 code) {
    // OrderState decides from the model and the current time everything the state column shows.
    const OrderState state = OrderState::ofOrder(model_, Clock::now());
    if (!state.known) {
        // A code without a state shows none, rather than the state of the case the row
        // showed before.
        stateLabel()->clear();
        timelabel()->hide();
        countdownLabel()->hide();
        stateImage()->hide();
        return;
    }
    stateLabel()->setText(state.stateText);
    viewStyle::setTextColor(stateLabel(), colorHex::colorWithHexString(state.stateColor));

    timelabel()->setVisible(state.timeLineShown);
    if (state.timeLineShown) {
        // Aligned bottom-right, so the last line sits on the logo's bottom edge.
        timelabel()->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        timelabel()->setMarkup(timeInfo(code));
    }
    countdownLabel()->setText(state.countInfo);
    countdownLabel()->setVisible(state.countInfoShown);
    stateImage()->setVisible(state.stateImageShown);
    if (state.stateImageShown) {
        // Kept for layoutRow, which places the frame by this size even while the image is hidden.
        stateImageSize_ = stateImageSize(state);
        // A picture taller than its frame is drawn at the frame's height, not cut off.
        QPixmap picture = AppImages::imageNamed(state.stateImage);
        // Compared in device-independent pixels, scaled in device pixels: a picture 30 tall at
        // ratio 2 (60 pixels) for a 20-high frame is scaled to 40 pixels.
        if (picture.deviceIndependentSize().height() > stateImageSize_.height())
            picture = picture.scaledToHeight(
                qRound(stateImageSize_.height() * picture.devicePixelRatio()),
                Qt::SmoothTransformation);
        stateImage()->setPixmap(picture);
    }
}

void MissionOrder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Any size change places the views again.
    layoutRow();
}

void MissionOrder::layoutRow() {
    const int w = width();
    const int h = height();
    gapView()->setGeometry(0, 0, w, kOrderGapHeight);

    // Right edge of the state column; state label, time line, countdown and state image all align
    // to it.
    const int stateRight = w - look::kCardMargin;
    const int stateHeight = stateLabel()->sizeHint().height();
    stateLabel()->setGeometry(stateRight - kStateWidth, kOrderGapHeight + 15, kStateWidth,
                              stateHeight);
    // Title and draft mark are centred on the state label's middle line.
    const int stateCentre = kOrderGapHeight + 15 + stateHeight / 2;

    const QSize title = titleLabel()->sizeHint();
    // Capped at the screen width minus 100, leaving room for the state column.
    const int titleWidth = std::min(title.width(), Screen::width() - 100);
    titleLabel()->setGeometry(look::kCardMargin, stateCentre - title.height() / 2, titleWidth,
                              title.height());
    saveMark()->move(look::kCardMargin + titleWidth + 2, stateCentre - kMarkSize / 2);

    priceLabel()->setGeometry(
        QRect(QPoint(look::kCardMargin, titleLabel()->geometry().bottom() + 1 + 8),
              priceLabel()->sizeHint()));

    // The logo's bottom is the card margin above the row's bottom; the publisher name sits 5 to
    // its right, centred on it.
    const int logoBottom = h - look::kCardMargin;
    teamImage()->move(look::kCardMargin, logoBottom - kLogoSize);
    const int logoCentre = logoBottom - kLogoSize / 2;
    const QSize team = teamLabel()->sizeHint();
    teamLabel()->setGeometry(look::kCardMargin + kLogoSize + 5, logoCentre - team.height() / 2,
                             team.width(), team.height());

    const QSize time = timelabel()->sizeHint();
    timelabel()->setGeometry(stateRight - time.width(), logoBottom - time.height(), time.width(),
                             time.height());

    const QSize image = stateImageSize_;
    // The +1 puts the frame's inclusive right edge on stateRight; the frame is centred on the
    // logo's line.
    stateImage()->setGeometry(stateRight + 1 - image.width(), logoCentre - image.height() / 2,
                              image.width(), image.height());
    const QSize countdown = countdownLabel()->sizeHint();
    // The countdown sits 14 above the state image's frame, even when the image is hidden.
    countdownLabel()->setGeometry(stateRight - countdown.width(),
                                  stateImage()->y() - 14 - countdown.height(), countdown.width(),
                                  countdown.height());
}
