/*
 * Builds the filter strip and its three drop-down panels, and runs their open and close
 * animations. The constructor stacks a dimming layer, then the strip, then the category, range and
 * order panels, and raises the strip so that hidden panels sit behind it. didTapItem opens,
 * switches or closes a panel. A choice in any panel goes through changTitle, which retitles the
 * entry and closes everything; the choice then updates sku_, isInside_ or orderBy_ and reports all
 * three through sortCallBack. currentIndex_ holds the open entry, or kClosed.
 */
#include "market/SortView.h"

#include <QFontMetrics>

#include "market/AreaSortView.h"
#include "market/ClassSortView.h"
#include "market/DimView.h"
#include "market/OrderSortView.h"
#include "platform/Animations.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/LabelLine.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// Height of one choice row; the area and order panels are this times their row count, e.g. 3 rows
// give 132.
constexpr int kSortRowHeight = 44;
constexpr int kArrowWidth = 9;
constexpr int kArrowHeight = 6;
constexpr int kPanelAnimationMs = 300;
const char* kNormal = look::kStrongText;
const char* kOpen = look::kBrandOrange;

QWidget* line(QWidget* parent, const QRect& frame) {
    auto* view = new QWidget(parent);
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QString("background-color: %1;").arg(look::kLightSeparator));
    view->setGeometry(frame);
    return view;
}

// Rect of a panel of height h tucked up behind the strip, its bottom edge at the strip's bottom,
// e.g. h 132 gives y -87.
QRect closedRect(int h) {
    return QRect(0, SortView::kStripHeight - h, Screen::width(), h);
}
// The same panel dropped down just below the strip, at y 45.
QRect openRect(int h) {
    return QRect(0, SortView::kStripHeight, Screen::width(), h);
}
}  // namespace

SortView::SortView(const QStringList& defaultArray, const QList<SkuModel>& firstSkuArray,
                   const QList<QList<SkuModel>>& secondSkuArray, const QRect& frame,
                   const QString& sku, QWidget* parent)
    : QWidget(parent),
      defaultArray_(defaultArray),
      firstSkuArray_(firstSkuArray),
      secondSkuArray_(secondSkuArray),
      sku_(sku) {
    setObjectName("SortView");
    setGeometry(frame);
    // These lists must be set before the panel builders below, which size their panels from them.
    araeArray_ = {"全部区域", "在推广范围内", "不在推广范围内"};
    osArray_ = {"综合排序", "佣金由高到低", "佣金由低到高"};
    creatBackgroundView();
    creatToolBar();
    creatAreaSortView();
    creatSkuView();
    creatOrderSortView();
    // The panels are created after the strip, so without this they would cover it while hidden.
    toolBar_->raise();
}

void SortView::creatBackgroundView() {
    bgView_ = new DimView(this);
    bgView_->setObjectName("SortViewBackground");
    bgView_->setGeometry(rect());
    bgView_->hide();
    Gestures::onTap(bgView_, [this] { bgClick(); });
}

void SortView::creatToolBar() {
    const int width = Screen::width();
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName("SortViewToolBar");
    toolBar_->setAttribute(Qt::WA_StyledBackground, true);
    toolBar_->setStyleSheet("#SortViewToolBar { background-color: white; }");
    toolBar_->setGeometry(0, 0, width, kStripHeight);
    const int count = defaultArray_.size();
    // Entries split the width evenly, e.g. 375 points over 3 entries gives 125 each; an empty list
    // leaves the strip blank.
    const double w = count > 0 ? double(width) / count : width;
    for (int i = 0; i < count; ++i) {
        auto* entry = new QWidget(toolBar_);
        entry->setAttribute(Qt::WA_StyledBackground, true);
        entry->setStyleSheet("background-color: white;");
        entry->setGeometry(int(w * i), 0, int(w), kStripHeight);
        // Tags 1000+i, 2000+i and 3000+i let layoutEntry, colourEntry and changTitle find an
        // entry's label and arrow by index.
        ViewTag::setTag(entry, 1000 + i);
        auto* label = new Label(defaultArray_[i], entry);
        label->setFont(Fonts::systemFont(look::kBodyFontSize));
        ViewTag::setTag(label, 2000 + i);
        auto* arrow = new Label(entry);
        arrow->setScaledContents(true);
        ViewTag::setTag(arrow, 3000 + i);
        Gestures::onTap(entry, [this, i] { didTapItem(i); });
        entries_.append(entry);
        colourEntry(i, false);
        layoutEntry(i);
        if (i > 0) line(toolBar_, QRect(int(w * i), 11, 1, 22));
    }
    line(toolBar_, QRect(0, 44, width, 1));
}

void SortView::creatAreaSortView() {
    const int h = kSortRowHeight * araeArray_.size();
    areaShowRect_ = openRect(h);
    areaHidRect_ = closedRect(h);
    areaView_ = new AreaSortView(areaHidRect_, araeArray_, this);
    areaView_->setObjectName("AreaSortView");
    areaView_->setAreaCallBack([this](const QString& text) {
        changTitle(text, 1);
        // The chosen text maps to the reported range value; "全部区域" gives an empty value.
        isInside_ = text == "在推广范围内" ? "1" : text == "不在推广范围内" ? "0" : "";
        if (sortCallBack) sortCallBack(sku_, isInside_, orderBy_);
    });
}

void SortView::creatSkuView() {
    // Category panel height is rows times 44, capped at two thirds of the screen height less 109;
    // e.g. an 800-point screen caps it at 424, so 20 categories (880) get 424.
    const double limit = 2.0 / 3.0 * Screen::height() - 109;
    const int h = int(std::min<double>(kSortRowHeight * firstSkuArray_.size(), limit));
    skuShowRect_ = openRect(h);
    skuHidRect_ = closedRect(h);
    skuView_ = new ClassSortView(skuHidRect_, firstSkuArray_, secondSkuArray_, sku_, this);
    skuView_->setObjectName("ClassSortView");
    skuView_->classSortCallBack = [this](const SkuModel& model) {
        changTitle(model.Name, 0);
        sku_ = model.skuID;
        if (sortCallBack) sortCallBack(sku_, isInside_, orderBy_);
    };
}

void SortView::creatOrderSortView() {
    const int h = kSortRowHeight * osArray_.size();
    osShowRect_ = openRect(h);
    osHidRect_ = closedRect(h);
    osView_ = new OrderSortView(osHidRect_, osArray_, this);
    osView_->setObjectName("OrderSortView");
    osView_->setOrderSortCallBack([this](const QString& text) {
        changTitle(text, 2);
        // The higher-first order reports "2", the lower-first "1", and "综合排序" an empty value.
        orderBy_ = text == "佣金由高到低" ? "2" : text == "佣金由低到高" ? "1" : "";
        if (sortCallBack) sortCallBack(sku_, isInside_, orderBy_);
    });
}

QWidget* SortView::bgView() const {
    return bgView_;
}
QWidget* SortView::entry(int index) const {
    return entries_.value(index);
}

QWidget* SortView::panel(int index) const {
    switch (index) {
        case 0:
            return skuView_;
        case 1:
            return areaView_;
        case 2:
            return osView_;
        default:
            return nullptr;
    }
}

QRect SortView::showRect(int index) const {
    return index == 0 ? skuShowRect_ : index == 1 ? areaShowRect_ : osShowRect_;
}

QRect SortView::hidRect(int index) const {
    return index == 0 ? skuHidRect_ : index == 1 ? areaHidRect_ : osHidRect_;
}

void SortView::layoutEntry(int index) {
    QWidget* item = entry(index);
    if (!item) return;
    auto* label = static_cast<QLabel*>(ViewTag::viewWithTag(item, 2000 + index));
    QWidget* arrow = ViewTag::viewWithTag(item, 3000 + index);
    const int w = item->width();
    // The text may take the entry width less the arrow and a 5-point gap; the label gets that
    // width plus 5, and label and arrow are centred as a group. E.g. width 125 and text 56: box
    // 111, tw 61, x 62-35=27, arrow at x 88, y 19.
    const int box = std::max(0, w - kArrowWidth - 5);
    const int textWidth = LabelLine::advance(QFontMetrics(label->font()), label->text(), box);
    const int tw = std::min(textWidth, box) + 5;
    const int x = w / 2 - (tw + kArrowWidth) / 2;
    label->setGeometry(x, 0, tw, kStripHeight);
    arrow->setGeometry(x + tw, 22 - kArrowHeight / 2, kArrowWidth, kArrowHeight);
}

void SortView::colourEntry(int index, bool open) {
    QWidget* item = entry(index);
    if (!item) return;
    auto* label = static_cast<QLabel*>(ViewTag::viewWithTag(item, 2000 + index));
    auto* arrow = static_cast<QLabel*>(ViewTag::viewWithTag(item, 3000 + index));
    label->setStyleSheet(QString("color: %1;").arg(open ? kOpen : kNormal));
    arrow->setPixmap(AppImages::imageNamed(open ? "shou" : "zhan"));
    // Records which arrow image is currently shown.
    arrow->setProperty("arrowImage", open ? "shou" : "zhan");
}

void SortView::animatePanels(double alpha, int openIndex, const std::function<void()>& done) {
    Animations::animate(bgView_, "alpha", alpha, kPanelAnimationMs);
    // Every panel moves at once: the open one to its show rect, the others back to their hide
    // rects.
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        // done goes only with panel 2's animation, which has the same duration as the others.
        Animations::animate(panel(i), "geometry", i == openIndex ? showRect(i) : hidRect(i),
                            kPanelAnimationMs, last ? done : std::function<void()>());
    }
}

void SortView::didTapItem(int index) {
    if (index < 0 || index >= entries_.size()) return;
    const bool wasOpen = currentIndex_ == index;
    // A tap on the open entry recolours everything as normal; a tap on another entry colours only
    // that one as open.
    for (int j = 0; j < entries_.size(); ++j) colourEntry(j, j == index && !wasOpen);
    if (wasOpen) {
        closeAnimated();
        return;
    }
    // showCallBack hears true only on going from closed to open, not when switching between
    // panels.
    if (currentIndex_ == kClosed && showCallBack) showCallBack(true);
    currentIndex_ = index;
    if (currentShowView_) {
        // Lowering the old panel and then the dimming layer leaves the layer at the bottom with
        // the old panel just above it, so the new panel slides over the old one as it leaves.
        currentShowView_->lower();
        bgView_->lower();
    }
    bgView_->show();
    // A guarded pointer, so currentShowView_ becomes null if the panel is destroyed before the
    // animation ends.
    QPointer<QWidget> opened = panel(index);
    animatePanels(0.6, index, [this, opened] { currentShowView_ = opened; });
}

void SortView::closeAnimated() {
    currentIndex_ = kClosed;
    // -1 matches no panel, so every panel returns to its hide rect; the dimming layer is hidden
    // only after it has faded.
    animatePanels(0.0, -1, [this] {
        bgView_->hide();
        if (showCallBack) showCallBack(false);
    });
}

void SortView::bgClick() {
    if (currentIndex_ == kClosed) return;
    colourEntry(currentIndex_, false);
    closeAnimated();
}

void SortView::changTitle(const QString& title, int index) {
    QWidget* item = entry(index);
    if (!item) return;
    static_cast<QLabel*>(ViewTag::viewWithTag(item, 2000 + index))->setText(title);
    colourEntry(index, false);
    layoutEntry(index);
    closeAnimated();
}
