#pragma once
#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <functional>

class RefreshHeader;
class RefreshFooter;
class ScrollView;

// What a scroll view tells its delegate. Every operation has an empty default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) { Q_UNUSED(scrollView); }
    // `willDecelerate`: the view goes on moving (to a page or back inside its bounds).
    virtual void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) {
        Q_UNUSED(scrollView);
        Q_UNUSED(willDecelerate);
    }
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) { Q_UNUSED(scrollView); }
    // After an animated setContentOffset reached its end.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) {
        Q_UNUSED(scrollView);
    }
    // The view that zooming scales; none means the view does not zoom.
    virtual QWidget* viewForZoomingInScrollView(ScrollView* scrollView) {
        Q_UNUSED(scrollView);
        return nullptr;
    }
    virtual void scrollViewDidZoom(ScrollView* scrollView) { Q_UNUSED(scrollView); }
};

// A view that shows a part of a larger content and moves it under the finger (a mouse
// drag), the wheel or the program. The content may be dragged past its edges and springs
// back on release; with paging it comes to rest on whole pages of the view's size. A
// zoom view given by the delegate is scaled between the minimum and maximum zoom scale
// (Ctrl + wheel, or setZoomScale). A pull-down refresh header and a load-more footer can
// be attached.
class ScrollView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffset)
public:
    // As far as a finger may move and still tap; beyond it the content follows the finger.
    static constexpr int kDragThreshold = 8;

    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    // The view that holds the scrolled subviews, as large as the content size.
    QWidget* contentView();

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return contentOffset_; }
    void setContentOffset(const QPointF& offset);
    // Animated, the delegate hears scrollViewDidEndScrollingAnimation at the end.
    void setContentOffset(const QPointF& offset, bool animated);
    QMargins contentInset() const { return contentInset_; }
    void setContentInset(const QMargins& inset);
    // The size of the visible area.
    QSize boundsSize() const;

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    // Whether a finger put down on the view (not on a control in it) is being followed.
    bool isTrackingFinger() const { return gesture_ != Gesture::None; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    qreal zoomScale() const { return zoomScale_; }
    void setZoomScale(qreal scale);
    qreal minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(qreal scale) { minimumZoomScale_ = scale; }
    qreal maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(qreal scale) { maximumZoomScale_ = scale; }

    ScrollViewDelegate* scrollDelegate() const { return delegate_; }
    void setScrollDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    // Runs on a press and release without dragging, with the point in the viewport.
    void setTapAction(std::function<void(const QPoint& pos)> action) {
        tapAction_ = std::move(action);
    }

    // The scroll view takes the control; a new one replaces (and deletes) the old one,
    // none removes it.
    RefreshHeader* refreshHeader() const;
    void setRefreshHeader(RefreshHeader* header);
    RefreshFooter* refreshFooter() const;
    void setRefreshFooter(RefreshFooter* footer);

    // The smallest and largest offsets at rest, from the content size, the insets and the
    // refresh controls.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // `offset` brought within the minimum and maximum offsets.
    QPointF clamped(const QPointF& offset) const;
    // Lays the content out again after the insets of a refresh control changed.
    void refreshControlsChanged();
    // Moves the content down so that a refreshing header shows.
    void scrollToRefreshHeader();

protected:
    // A length a delegate gave, as the layout takes it: negative or not a number counts as 0.
    static qreal saneLength(qreal length) { return length > 0 ? length : 0; }
    // Places the content for the current offset; the default moves contentView().
    virtual void layoutContent();
    // A press and release without dragging, at `pos` in the viewport; runs the tap action.
    virtual void tappedAt(const QPoint& pos) {
        if (tapAction_) tapAction_(pos);
    }
    // A sideways drag that the view does not scroll: a subclass may take it over by
    // answering true (table rows swipe this way).
    virtual bool swipeBegan(const QPoint& pressPos) {
        Q_UNUSED(pressPos);
        return false;
    }
    virtual void swipeMoved(int dx) { Q_UNUSED(dx); }
    virtual void swipeEnded(int dx) { Q_UNUSED(dx); }
    // Called when a press starts, so subclasses can end transient states.
    virtual void touchBegan(const QPoint& pos) { Q_UNUSED(pos); }

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

    // Lays out the content and the refresh controls.
    void updateLayout();

private:
    enum class Gesture { None, Pending, Scroll, Swipe };
    QPointF pageTarget(const QPointF& released) const;
    void finishDrag();
    void settle(const QPointF& target, bool notifyDeceleration);
    void stopOffsetAnimation();
    void checkFooter(bool towardsEnd);
    void layoutRefreshControls();

    QPointer<QWidget> contentView_;
    QSizeF contentSize_;
    QPointF contentOffset_;
    QMargins contentInset_;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    Gesture gesture_ = Gesture::None;
    QPoint pressPos_;
    QPoint lastPos_;
    QPointF dragStartOffset_;
    qreal zoomScale_ = 1.0;
    qreal minimumZoomScale_ = 1.0;
    qreal maximumZoomScale_ = 1.0;
    QRect zoomBaseGeometry_;
    QSizeF zoomBaseContentSize_;
    ScrollViewDelegate* delegate_ = nullptr;
    QColor backgroundColor_ = Qt::white;
    QPointer<RefreshHeader> header_;
    QPointer<RefreshFooter> footer_;
    std::function<void(const QPoint& pos)> tapAction_;
};
