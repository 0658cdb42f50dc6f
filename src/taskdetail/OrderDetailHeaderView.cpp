/*
 * Builds the header of a task that has not been grabbed yet: a tappable team row, a map block and,
 * only for orderType 0, a top section with name, pause notice, price, area and SKU tags, a
 * sold-progress bar, copy counts, validity dates and execution period. resetSelf creates the
 * sections, but only creatDefaultTypeUI places sections two and three and sets the view's height.
 * After layout the constructor registers with CityRequestTool and redraws the area tags both from
 * the cities it already has and each time the callback delivers a new list. Taps on the team row
 * and on the map are forwarded to the delegate.
 */
#include "taskdetail/OrderDetailHeaderView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>

#include "cases/DetailViews.h"
#include "kits/ImageLoader.h"
#include "kits/MapView.h"
#include "market/CityRequestTool.h"
#include "platform/Gestures.h"
#include "platform/JsonValue.h"
#include "platform/LabelLine.h"
#include "platform/Saturating.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "taskdetail/HeaderTexts.h"
#include "taskdetail/OrderDetailHeaderViewDelegate.h"
#include "taskdetail/TaskMapBlock.h"

namespace {

// The parsed number only decides whether the capped text is used; below the cap, the original
// string is placed into the format. For example, "12000" gives the capped text and "350" gives
// "共350张".
QString copies(const char* format, const char* capped, const QString& value) {
    return JsonValue::integerValue(value) >= 10000 ? QString::fromUtf8(capped)
                                                   : QString::fromUtf8(format).arg(value);
}

// show() is needed because tags can be added after the header is already visible, and Qt does not
// show a child added to a visible parent.
QLabel* tag(QWidget* parent, const QString& text, int x, int width) {
    QLabel* label = DetailViews::label(parent, look::kTagFontSize, look::kBodyText, text);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setGeometry(x, 0, width, 20);
    label->show();
    return label;
}

// Measures the text in the tag font inside a box maxWidth wide; callers add 10 pixels of padding.
int measured(const QString& text, int maxWidth) {
    const QFontMetrics metrics(Fonts::systemFont(look::kTagFontSize));
    return LabelLine::boundingRect(metrics, QRect(0, 0, maxWidth, 20), Qt::TextWrapAnywhere, text)
        .width();
}
}  // namespace

OrderDetailHeaderView::OrderDetailHeaderView(const QRect& frame,
                                             std::shared_ptr<OrderHeaderModel> orderModel,
                                             QWidget* parent)
    : QWidget(parent), orderModel_(std::move(orderModel)) {
    setObjectName("orderDetailHeaderView");
    setGeometry(frame);
    resetSelf();
    DetailViews::setBackground(this, look::kWhite);
    getLocaCitiesList();
}

MapView* OrderDetailHeaderView::mapView() const {
    return sectionThree_->mapView();
}

// sectionOne_ stays unplaced unless creatDefaultTypeUI runs. When the avatar URL is empty, the
// placeholder is set directly; otherwise the loader shows it until the image arrives.
void OrderDetailHeaderView::resetSelf() {
    const int w = Screen::width();
    sectionOne_ = new QWidget(this);
    sectionTwo_ = new QWidget(this);
    sectionTwo_->setObjectName("teamRow");
    auto* avatar = new Label(sectionTwo_);
    avatar->setObjectName("teamAvatar");
    avatar->setScaledContents(true);
    avatar->setGeometry(look::kCardMargin, 14, 32, 32);
    const QPixmap placeholder = AppImages::imageNamed("team_DefaultAvatar");
    if (orderModel_->headportrait.isEmpty())
        avatar->setPixmap(placeholder);
    else
        ImageLoader::shared().setImage(avatar, QUrl(orderModel_->headportrait), placeholder);
    // The arrow's picture is drawn larger than its place: it is scaled to fit whole.
    auto* arrow = new Label(sectionTwo_);
    arrow->setObjectName("teamArrow");
    arrow->setPixmap(AppImages::imageNamed("list_arrow")
                         .scaled(7, 14, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    arrow->setGeometry(w - look::kCardMargin - 7, 23, 7, 14);
    QLabel* team = DetailViews::label(sectionTwo_, look::kBodyFontSize, look::kTitleText,
                                      orderModel_->compname);
    team->setObjectName("teamNameLabel");
    // The width leaves room on the right for the 7-pixel arrow and the gaps beside it.
    team->setGeometry(look::kCardMargin + 32 + 8, 20, w - 14 - 7 - 10 - (look::kCardMargin + 40),
                      20);
    Gestures::onTap(sectionTwo_, [this] { teamItemClick(); });

    // The second argument comes from the same inside/havegrid test that judgeInCircle uses for the
    // badge.
    sectionThree_ = new TaskMapBlock(this, judgeInCircle(), 14);
    sectionThree_->setTapHandler([this] { mapClick(); });
    // Other order types get no top section, separators, placed sections or height, and flagView_
    // stays null, so the tag routines return early for them.
    if (orderModel_->orderType == 0) creatDefaultTypeUI();
}

void OrderDetailHeaderView::creatDefaultTypeUI() {
    const int w = Screen::width();
    const OrderHeaderModel& m = *orderModel_;
    const bool paused = m.isStop == QStringLiteral("1");
    // A paused task narrows the name to w - 92 to make room for the 50-wide "已暂停" label. The extra
    // 5 pixels are added to the measured height.
    const int nameHeight = HeaderTexts::nameHeight(m.pname, paused ? w - 92 : w - 28) + 5;
    const int h1 = nameHeight + 168;
    sectionOne_->setGeometry(0, 0, w, h1);

    QLabel* name =
        DetailViews::label(sectionOne_, look::kHeadlineFontSize, look::kDarkText, m.pname);
    name->setObjectName("pnameLabel");
    name->setWordWrap(true);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->setGeometry(look::kCardMargin, 14, paused ? w - 92 : w - 28, nameHeight);
    if (paused) {
        QLabel* stop = DetailViews::label(sectionOne_, look::kBodyFontSize, look::kWarningRed,
                                          QStringLiteral("已暂停"));
        stop->setObjectName("stopLabel");
        stop->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stop->setGeometry(w - look::kCardMargin - 50, 14, 50, 25);
    }
    priceLabel_ = new Label(sectionOne_);
    priceLabel_->setObjectName("priceLabel");
    HeaderTexts::setPrice(priceLabel_, m.commdesc, m.unit);
    const int priceTop = 14 + nameHeight + 8;
    priceLabel_->setGeometry(look::kCardMargin, priceTop, w - 28, 25);
    flagView_ = new QWidget(sectionOne_);
    flagView_->setObjectName("flagView");
    flagView_->setGeometry(look::kCardMargin, priceTop + 25 + 6, w - 28, 20);

    // From the bottom up: period, validity, progress.
    const int periodTop = h1 - 14 - 16;
    const int validityTop = periodTop - 10 - 16;
    // For example, nameHeight = 25 gives h1 = 193, periodTop = 163, validityTop = 137 and trackTop
    // = 109, while priceTop is 47 and the flag row starts at 78.
    const int trackTop = validityTop - 14 - 14;
    // Each row has an 85-wide caption at the margin and a value 14 pixels to its right; the row
    // returns the value label so the caller can keep it.
    const auto row = [&](const QString& caption, const QString& value, int top) {
        QLabel* c =
            DetailViews::label(sectionOne_, look::kSmallFontSize, look::kCaptionText, caption);
        c->setGeometry(look::kCardMargin, top, 85, 16);
        QLabel* v = DetailViews::label(sectionOne_, look::kSmallFontSize, look::kBodyText, value);
        v->setGeometry(look::kCardMargin + 85 + 14, top, w - 28 - 85 - 14, 16);
        return v;
    };
    periodLabel_ = row(QStringLiteral("任务执行周期"), m.limit + QStringLiteral("天"), periodTop);
    periodLabel_->setObjectName("periodLabel");
    // Copies are made because replace changes the string in place; dashes become dots and the two
    // dates are joined with "-".
    QString start = m.starttime, end = m.endtime;
    validityLabel_ = row(QStringLiteral("任务有效期"),
                         start.replace('-', '.') + "-" + end.replace('-', '.'), validityTop);
    validityLabel_->setObjectName("validityLabel");

    const qint64 total = JsonValue::integerValue(m.totlecount);
    const qint64 remaining = JsonValue::integerValue(m.count);
    const qint64 sold = Saturating::sub(total, remaining);
    // For example, total 200 and remaining 50 give sold 150 and percent 75.
    const qint64 percent = Saturating::mulDiv(sold, 100, total);
    const int trackWidth = w - 127;
    auto* track = new QWidget(sectionOne_);
    track->setObjectName("progressTrack");
    track->setGeometry(look::kCardMargin, trackTop, trackWidth, 14);
    track->setAttribute(Qt::WA_StyledBackground);
    track->setStyleSheet(QString("border:1px solid %1;border-radius:7px;").arg(look::kBrandOrange));
    // A total of 0 gives ratio 0, so the fill is drawn at its minimum width.
    const float ratio = total != 0 ? float(sold) / float(total) : 0.0f;
    const int minimum = w <= 375 ? 28 : 25;
    // With w = 375 the track is 248 wide, and a ratio of 0.75 gives a fill of 186. The minimum, 28
    // on screens up to 375 wide and 25 otherwise, keeps room for the percent text.
    const int fillWidth = std::clamp(int(ratio * float(trackWidth)), minimum, trackWidth);
    progressFill_ = new QWidget(track);
    progressFill_->setObjectName("progressFill");
    progressFill_->setAttribute(Qt::WA_StyledBackground);
    progressFill_->setStyleSheet(
        QString("background:%1;border-radius:7px;border:none;").arg(look::kBrandOrange));
    progressFill_->setGeometry(0, 0, fillWidth, 14);
    percentLabel_ = DetailViews::label(progressFill_, look::kTagFontSize, look::kWhite,
                                       QString("%1%").arg(percent));
    percentLabel_->setObjectName("percentLabel");
    percentLabel_->setStyleSheet("background:transparent;border:none;");
    percentLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The percent text is right-aligned inside the fill, 5 pixels in from its end, so it moves
    // with the fill.
    percentLabel_->setGeometry(0, 0, fillWidth - 5, 14);

    totalLabel_ = DetailViews::label(sectionOne_, look::kSmallFontSize, look::kCaptionText,
                                     copies("共%1张", "共9999+张", m.totlecount));
    totalLabel_->setObjectName("totalLabel");
    totalLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The total sits 77 pixels above the bottom of section one and the remaining count 19 pixels
    // above it, both right of the track. The track ends at w - 113, before the labels start at w -
    // 94.
    totalLabel_->setGeometry(w - look::kCardMargin - 80, h1 - 63 - 14, 80, 14);
    remainLabel_ = DetailViews::label(sectionOne_, look::kSmallFontSize, look::kBodyText,
                                      copies("剩余%1张", "剩余9999+张", m.count));
    remainLabel_->setObjectName("remainLabel");
    remainLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remainLabel_->setGeometry(w - look::kCardMargin - 80, h1 - 63 - 14 - 5 - 14, 80, 14);

    // At this point cityArray_ is still empty, so city codes find no name and are skipped. Only
    // the nationwide tag and the SKU tag appear until getLocaCitiesList redraws.
    addFalgOnFalgView();

    // Separators of 10 under each section.
    int y = h1;
    for (QWidget* section :
         {static_cast<QWidget*>(sectionTwo_), static_cast<QWidget*>(sectionThree_)}) {
        DetailViews::filled(this, look::kPageBackground)->setGeometry(0, y, w, 10);
        y += 10;
        section->setGeometry(0, y, w, section == sectionTwo_ ? 60 : TaskMapBlock::kHeight);
        y += section->height();
    }
    DetailViews::filled(this, look::kPageBackground)->setGeometry(0, y, w, 10);
    setGeometry(x(), this->y(), width(), h1 + 310);
}

// The tags are placed left to right with 6-pixel gaps, and the SKU tag always comes last.
void OrderDetailHeaderView::addFalgOnFalgView() {
    if (!flagView_) return;
    const OrderHeaderModel& m = *orderModel_;
    int x = 0;
    if (m.arealist == QStringLiteral("0")) {
        tag(flagView_, QStringLiteral("全国"), x, 45);
        x += 45 + 6;
    } else {
        const QStringList areas = m.arealist.split(',');
        const QStringList cities = m.cities.split(',');
        const QString current = storedText(StoredKey::kCityID);
        QStringList codes;
        // If the stored city is one of the task's areas, only it gets a tag. Otherwise each area
        // code that also appears in cities gets one, in area order; for example, areas "A,B" with
        // cities "B" give one tag, B.
        if (!current.isNull() && areas.contains(current))
            codes = {current};
        else
            for (const QString& code : areas)
                if (cities.contains(code)) codes.append(code);
        for (const QString& code : codes) {
            QString name = cityNameForID(code);
            // A code without a known name gets no tag. Names of five or more characters are cut to
            // their first four.
            if (name.isEmpty()) continue;
            if (name.size() >= 5) name = name.left(4);
            const int width = measured(name, 100) + 10;
            tag(flagView_, name, x, width)->setObjectName("cityTag");
            x += width + 6;
        }
    }
    tag(flagView_, m.skuname, x, measured(m.skuname, 200) + 10)->setObjectName("skuTag");
}

// Only direct children, the earlier tags, are deleted before redrawing; without this, each
// city-list callback would stack new tags on the old ones.
void OrderDetailHeaderView::refreshFlagView() {
    if (flagView_)
        for (QWidget* child : flagView_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
    addFalgOnFalgView();
}

// When several cities share a code, the last match wins; no match gives an empty name.
QString OrderDetailHeaderView::cityNameForID(const QString& code) const {
    QString name;
    for (const WorkCityModel& city : cityArray_)
        if (city.bdcode == code) name = city.name;
    return name;
}

// The callback is registered before the current list is read and drawn, so a list delivered later
// replaces cityArray_ and redraws the tags again.
void OrderDetailHeaderView::getLocaCitiesList() {
    CityRequestTool* tool = CityRequestTool::sharedInstance();
    tool->setCityRequestCallBack(this, [this](const QList<WorkCityModel>& cities) {
        cityArray_ = cities;
        refreshFlagView();
    });
    cityArray_ = tool->allCities();
    refreshFlagView();
}

bool OrderDetailHeaderView::judgeInCircle() const {
    return HeaderTexts::judgeInCircle(orderModel_->inside, orderModel_->havegrid);
}

// Taps on the team row are ignored when no delegate is set.
void OrderDetailHeaderView::teamItemClick() {
    if (delegate_) delegate_->orderDetailHeaderViewDidClickTeamItem();
}

// Map taps from the map block are ignored when no delegate is set.
void OrderDetailHeaderView::mapClick() {
    if (delegate_) delegate_->orderDetailHeaderViewDidClickMap();
}
