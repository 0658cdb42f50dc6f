/*
 * Shows an endless picture carousel with three labels set side by side in a scroll content three
 * screens wide. The scroll rests on the middle column, which shows the current picture, while the
 * outer columns show its neighbours. A timer or a swipe moves the scroll one column over. When the
 * animation or the deceleration ends, settle moves the index by the offset, reloads all three
 * labels and jumps back to the middle without animation. Taps are read from the scroll's viewport
 * through an event filter, and the centre label's tag gives the index reported.
 */
#include "market/JobCycleView.h"

#include <QMouseEvent>
#include <QUrl>

#include "kits/AnalyticsKit.h"
#include "kits/ImageLoader.h"
#include "platform/Label.h"
#include "platform/PageControl.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Look.h"

namespace {
// Pause between automatic steps, in milliseconds.
constexpr int kStepMs = 3000;
// A press and release closer than this, measured as the Manhattan distance, count as a tap rather
// than a drag.
constexpr int kTapSlop = 12;
const char kBannerPlaceholder[] = "banner_defaule";
}  // namespace

JobCycleView::JobCycleView(const QRect& frame, const QStringList& imageURls, QWidget* parent)
    : QWidget(parent) {
    setGeometry(frame);
    // The count is never zero, so the modulo steps in setImageByIndex and refreshImage never
    // divide by zero.
    imageArray_ = imageURls.isEmpty() ? QStringList{QString()} : imageURls;
    scroll_ = new ScrollView(this);
    scroll_->setGeometry(rect());
    // The lazy getters create the views here, in columns 0, 1 and 2.
    LeftImageView();
    centerImageView();
    rightImageView();
    pageControl_ = new PageControl(this);
    pageControl_->setGeometry(frame.width() - 70, frame.height() - 20, 60, 20);
    currentIndex_ = 0;
    createScrollView();
    createPageControl();
    // imageCount_ must be set before setImageByIndex, whose neighbour indexes take it modulo.
    loadImage();
    setImageByIndex(currentIndex_);
    addTimer();
}

QLabel* JobCycleView::makeImageView(int column) {
    const int s = Screen::width();
    auto* view = new Label(scroll_->contentView());
    view->setScaledContents(true);
    // Each view is one screen wide, so column 2 starts at twice the screen width.
    view->setGeometry(column * s, 0, s, height());
    view->show();
    return view;
}

QLabel* JobCycleView::LeftImageView() {
    if (!leftImageView_) leftImageView_ = makeImageView(0);
    return leftImageView_;
}

QLabel* JobCycleView::centerImageView() {
    if (!centerImageView_) centerImageView_ = makeImageView(1);
    return centerImageView_;
}

QLabel* JobCycleView::rightImageView() {
    if (!rightImageView_) rightImageView_ = makeImageView(2);
    return rightImageView_;
}

void JobCycleView::createScrollView() {
    const int s = Screen::width();
    scroll_->setBackgroundColor(colorHex::colorWithHexString("#717171"));
    scroll_->setPagingEnabled(true);
    scroll_->setBounces(false);
    scroll_->setScrollDelegate(this);
    // As tall as the carousel: the content view holds the pictures, and a content of
    // that height still scrolls only sideways.
    scroll_->setContentSize(QSizeF(3 * s, height()));
    // Start on the centre column so that the first swipe can go either way.
    scroll_->setContentOffset(QPointF(s, 0));
    // Taps reach the carousel through the scroll's viewport, so that a drag that starts on
    // the picture still scrolls.
    scroll_->viewport()->installEventFilter(this);
    scroll_->show();
}

void JobCycleView::createPageControl() {
    pageControl_->setCurrentPageIndicatorTintColor(colorHex::colorWithHexString(look::kDeepOrange));
    pageControl_->setPageIndicatorTintColor(QColor(255, 255, 255, 128));
    pageControl_->setNumberOfPages(int(imageArray_.size()));
    pageControl_->raise();
    pageControl_->show();
}

void JobCycleView::loadImage() {
    imageCount_ = imageArray_.size();
}

void JobCycleView::load(QLabel* view, qint64 index) {
    const QString text = imageArray_.at(index).trimmed();
    // Blanks and Chinese characters are escaped; escapes already in the address stay.
    ImageLoader::shared().setImage(view, QUrl(text, QUrl::TolerantMode),
                                   AppImages::imageNamed(kBannerPlaceholder));
}

void JobCycleView::setImageByIndex(qint64 index) {
    load(centerImageView(), index);
    // The tag is how a tap learns which picture is in the centre.
    ViewTag::setTag(centerImageView(), int(index));
    // The neighbours wrap around. With 4 pictures and currentIndex_ 0, the left view loads 3 and
    // the right view loads 1. With one picture, all three views load picture 0.
    load(LeftImageView(), (currentIndex_ + imageCount_ - 1) % imageCount_);
    load(rightImageView(), (currentIndex_ + 1) % imageCount_);
    pageControl_->setCurrentPage(int(index));
}

void JobCycleView::addTimer() {
    // Replacing the timer restarts the full 3-second wait and keeps only one timer firing; on the
    // first call there is nothing to delete.
    delete timer_;
    timer_ = new QTimer(this);
    timer_->setInterval(kStepMs);
    connect(timer_, &QTimer::timeout, this, &JobCycleView::autoScroll);
    timer_->start();
}

void JobCycleView::autoScroll() {
    // Animates to the right column; the end of the animation calls settle through
    // scrollViewDidEndScrollingAnimation.
    scroll_->setContentOffset(QPointF(2 * scroll_->width(), 0), true);
}

void JobCycleView::refreshImage() {
    const qreal x = scroll_->contentOffset().x();
    const qreal s = Screen::width();
    // An offset past the centre means the next picture came in, and one before it means the
    // previous one. An offset equal to the centre leaves the index unchanged. Example: 3 pictures,
    // index 2, offset 2s gives (2+1)%3 = 0.
    if (x > s)
        currentIndex_ = (currentIndex_ + 1) % imageCount_;
    else if (x < s)
        currentIndex_ = (currentIndex_ + imageCount_ - 1) % imageCount_;
    setImageByIndex(currentIndex_);
}

void JobCycleView::settle() {
    refreshImage();
    // The jump is not animated, so the reloaded centre view takes over at once and the next step
    // again starts from the middle.
    scroll_->setContentOffset(QPointF(Screen::width(), 0), false);
}

void JobCycleView::scrollViewWillBeginDragging(ScrollView*) {
    // The automatic step must not move the scroll under the finger.
    timer_->stop();
}

void JobCycleView::scrollViewDidEndDragging(ScrollView*, bool) {
    // A fresh timer gives a full interval after the drag.
    addTimer();
}

void JobCycleView::scrollViewDidEndDecelerating(ScrollView*) {
    settle();
}

void JobCycleView::scrollViewDidEndScrollingAnimation(ScrollView*) {
    settle();
}

void JobCycleView::imgViewClick() {
    const int index = ViewTag::tag(centerImageView());
    // Only the first four indexes have their own analytics label; any other index sends the event
    // without a label.
    static const char* const kLabels[] = {"banner1", "banner2", "banner3", "banner4"};
    if (index >= 0 && index < 4)
        AnalyticsKit::event("click_banner", kLabels[index]);
    else
        AnalyticsKit::event("click_banner");
    if (bannerClick_) {
        // A copy is called, so the callback can replace bannerClick_ without destroying the
        // function while it runs.
        auto click = bannerClick_;
        click(index);
    }
}

bool JobCycleView::eventFilter(QObject* watched, QEvent* event) {
    // Events for other objects get the base handling.
    if (watched != scroll_->viewport()) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        pressPos_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease && !scroll_->isDragging()) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The viewport position is mapped into the centre view, so only taps on the current
        // picture count.
        const QPoint inCentre = centerImageView()->mapFrom(scroll_->viewport(), pos);
        if ((pos - pressPos_).manhattanLength() < kTapSlop &&
            centerImageView()->rect().contains(inCentre))
            imgViewClick();
    }
    // Events are never consumed, so the scroll still sees every press and can drag.
    return false;
}
