#pragma once
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/ScrollView.h"

class QLabel;
class PageControl;

// An endless carousel of pictures: one at a time across the screen, page dots in the
// lower right corner, a step to the next picture every 3 seconds, swipes both ways with
// wrap-around, and a tap callback with the index shown. Only three picture views exist:
// the previous, current and next picture; when a scroll stops, the index moves by one,
// the views are loaded again around it and the scroll jumps back to the centre view.
// The step timer belongs to the carousel and stops with it.
class JobCycleView : public QWidget, public ScrollViewDelegate {
    Q_OBJECT
public:
    using BannerClick = std::function<void(qint64 index)>;

    // `imageURls` are the picture addresses in order; an empty list counts as one empty
    // address, which shows the placeholder.
    JobCycleView(const QRect& frame, const QStringList& imageURls, QWidget* parent = nullptr);

    BannerClick bannerClick() const { return bannerClick_; }
    void setBannerClick(BannerClick click) { bannerClick_ = std::move(click); }

    ScrollView* scroll() const { return scroll_; }
    PageControl* pageControl() const { return pageControl_; }
    QLabel* LeftImageView();
    QLabel* centerImageView();
    QLabel* rightImageView();
    QStringList imageArray() const { return imageArray_; }
    qint64 currentIndex() const { return currentIndex_; }
    qint64 imageCount() const { return imageCount_; }
    QTimer* timer() const { return timer_; }

    // One automatic step: slides the next picture in.
    void autoScroll();
    // The tap on the centre picture.
    void imgViewClick();

    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addTimer();
    void loadImage();
    void createScrollView();
    void createPageControl();
    void setImageByIndex(qint64 index);
    void refreshImage();
    // Moves the index by the scroll's offset, then back to the centre view.
    void settle();
    QLabel* makeImageView(int column);
    void load(QLabel* view, qint64 index);

    ScrollView* scroll_ = nullptr;
    PageControl* pageControl_ = nullptr;
    QPointer<QLabel> leftImageView_;
    QPointer<QLabel> centerImageView_;
    QPointer<QLabel> rightImageView_;
    QStringList imageArray_;
    qint64 currentIndex_ = 0;
    qint64 imageCount_ = 0;
    QTimer* timer_ = nullptr;
    BannerClick bannerClick_;
    QPoint pressPos_;
};
