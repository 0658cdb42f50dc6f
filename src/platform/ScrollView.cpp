/*
 * Places a content widget, and an optional refresh header and footer, inside the viewport by hand;
 * the scroll bars stay hidden. contentOffset_ is the one position that updateLayout turns into
 * their geometry. Mouse drags become a tap, a sideways swipe or a scroll, and a scroll goes past
 * the edges with rubber banding. On release, settle animates the "contentOffset" property back
 * within the limits or to a page. Wheel events scroll, Ctrl+wheel zooms the delegate's view, and
 * every offset change is reported to the delegate. The limits come from the insets, the content
 * size, the viewport and the header and footer heights.
 */
#include "platform/ScrollView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/Animations.h"
#include "platform/ContentTouches.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"

namespace {
constexpr int kSettleMs = 250;
// One wheel notch (angle delta 120) scrolls 60 points when the device gives no pixel delta.
constexpr qreal kWheelStep = 60.0;
// Past the edges the content follows the finger at half speed.
constexpr qreal kRubberBand = 0.5;
}  // namespace

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    ContentTouches::install();
}

ScrollView::~ScrollView() = default;

// The content widget is made on first use and placed at the present size and offset, so values set
// before it exists still apply.
QWidget* ScrollView::contentView() {
    if (!contentView_) {
        contentView_ = new QWidget(viewport());
        contentView_->resize(contentSize_.toSize());
        contentView_->move(-contentOffset_.toPoint());
        contentView_->show();
    }
    return contentView_;
}

void ScrollView::setContentSize(const QSizeF& size) {
    contentSize_ = size;
    zoomBaseContentSize_ = QSizeF();
    updateLayout();
}

QSize ScrollView::boundsSize() const {
    return viewport()->size();
}

void ScrollView::setContentInset(const QMargins& inset) {
    contentInset_ = inset;
    updateLayout();
}

void ScrollView::setContentOffset(const QPointF& offset) {
    // An unchanged offset returns early, without layout or a delegate call.
    if (offset == contentOffset_) return;
    contentOffset_ = offset;
    updateLayout();
    // While dragging, the header turns to pulling once the content is pulled past the top limit by
    // the header's full height. With no inset and a 60-point header, that happens at y ≤ -60.
    if (header_ && dragging_)
        header_->setPulling(contentOffset_.y() <= minimumContentOffset().y() - header_->height());
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// Stopping a running offset animation first keeps two animations from fighting. The QPointer lets
// the end callback skip a view that was deleted meanwhile.
void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    stopOffsetAnimation();
    if (!animated || offset == contentOffset_) {
        setContentOffset(offset);
        return;
    }
    QPointer<ScrollView> self(this);
    Animations::animate(this, "contentOffset", offset, kSettleMs, [self] {
        if (self && self->delegate_) self->delegate_->scrollViewDidEndScrollingAnimation(self);
    });
}

void ScrollView::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    viewport()->update();
}

void ScrollView::setZoomScale(qreal scale) {
    // The scale is kept between the minimum and the maximum; a maximum below the minimum pins it
    // to the minimum.
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    QWidget* zoomView = delegate_ ? delegate_->viewForZoomingInScrollView(this) : nullptr;
    if (!zoomView || scale == zoomScale_) return;
    // The zoom view's geometry and the content size at scale 1 are kept as the base. Each later
    // scale multiplies the base, not the current geometry, so repeated zooms do not compound
    // rounding. A 100x200 base at scale 2 becomes 200x400.
    if (zoomBaseGeometry_.isNull() || zoomScale_ == 1.0) {
        zoomBaseGeometry_ = zoomView->geometry();
        zoomBaseContentSize_ = contentSize_;
    }
    const QSizeF baseContent = zoomBaseContentSize_;
    zoomScale_ = scale;
    const QRect base = zoomBaseGeometry_;
    zoomView->setGeometry(
        QRectF(base.x() * scale, base.y() * scale, base.width() * scale, base.height() * scale)
            .toRect());
    contentSize_ = QSizeF(baseContent.width() * scale, baseContent.height() * scale);
    zoomBaseContentSize_ = baseContent;
    // Shrinking content can leave the offset past the new maximum, so it is clamped before layout.
    contentOffset_ = clamped(contentOffset_);
    updateLayout();
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

RefreshHeader* ScrollView::refreshHeader() const {
    return header_;
}

RefreshFooter* ScrollView::refreshFooter() const {
    return footer_;
}

// The old header is hidden, detached and deleted later; the new one lives in the viewport.
// refreshControlsChanged then reclamps, since the header changes the limits.
void ScrollView::setRefreshHeader(RefreshHeader* header) {
    if (header_ == header) return;
    if (header_) {
        header_->hide();
        header_->setScrollView(nullptr);
        header_->deleteLater();
    }
    header_ = header;
    if (header_) {
        header_->setParent(viewport());
        header_->setScrollView(this);
        header_->show();
    }
    refreshControlsChanged();
}

void ScrollView::setRefreshFooter(RefreshFooter* footer) {
    if (footer_ == footer) return;
    if (footer_) {
        footer_->hide();
        footer_->setScrollView(nullptr);
        footer_->deleteLater();
    }
    footer_ = footer;
    if (footer_) {
        footer_->setParent(viewport());
        footer_->setScrollView(this);
        footer_->show();
    }
    refreshControlsChanged();
}

QPointF ScrollView::minimumContentOffset() const {
    qreal top = contentInset_.top();
    // While refreshing, the header's height joins the top limit, keeping the header in view above
    // the content.
    if (header_ && header_->isRefreshing()) top += header_->height();
    return QPointF(-contentInset_.left(), -top);
}

// The maximum never falls below the minimum, so short content has no range. The footer's height
// always counts. For content 500 high with no insets, a 50-point footer and a 400-point viewport,
// the maximum y is 150.
QPointF ScrollView::maximumContentOffset() const {
    qreal bottom = contentInset_.bottom();
    if (footer_) bottom += footer_->height();
    const QSize bounds = boundsSize();
    const QPointF minimum = minimumContentOffset();
    return QPointF(
        std::max(minimum.x(), contentSize_.width() + contentInset_.right() - bounds.width()),
        std::max(minimum.y(), contentSize_.height() + bottom - bounds.height()));
}

void ScrollView::scrollToRefreshHeader() {
    settle(QPointF(contentOffset_.x(), minimumContentOffset().y()), false);
}

// During a drag the rubber-banded offset is left alone; otherwise an out-of-range offset animates
// back.
void ScrollView::refreshControlsChanged() {
    if (!dragging_) {
        const QPointF target = clamped(contentOffset_);
        if (target != contentOffset_) settle(target, false);
    }
    updateLayout();
}

QPointF ScrollView::clamped(const QPointF& offset) const {
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), minimum.x(), maximum.x()),
                   std::clamp(offset.y(), minimum.y(), maximum.y()));
}

void ScrollView::layoutContent() {
    if (contentView_) {
        contentView_->setGeometry(QRectF(-contentOffset_, contentSize_).toRect());
    }
}

void ScrollView::layoutRefreshControls() {
    const int width = viewport()->width();
    if (header_) {
        // The header sits just above the content origin and the footer just below the content and
        // its bottom inset; both move with the offset.
        header_->setGeometry(0, int(-header_->height() - contentOffset_.y()), width,
                             header_->height());
    }
    if (footer_) {
        footer_->setGeometry(
            0, int(contentSize_.height() + contentInset_.bottom() - contentOffset_.y()), width,
            footer_->height());
    }
}

void ScrollView::updateLayout() {
    layoutContent();
    layoutRefreshControls();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A drag may hold the offset past the limits on purpose, so it is clamped only when no drag
    // runs.
    if (!dragging_) contentOffset_ = clamped(contentOffset_);
    updateLayout();
}

void ScrollView::scrollContentsBy(int, int) {
    // The content is placed by layoutContent; the hidden scroll bars move nothing.
}

bool ScrollView::viewportEvent(QEvent* event) {
    // The scroll area would hand wheel events to its (hidden) scroll bars.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    // The background is painted before the base class handles the paint event, under whatever the
    // viewport draws.
    if (event->type() == QEvent::Paint)
        QPainter(viewport()).fillRect(viewport()->rect(), backgroundColor_);
    return QAbstractScrollArea::viewportEvent(event);
}

void ScrollView::stopOffsetAnimation() {
    // Only direct QPropertyAnimation children that drive contentOffset are stopped.
    for (auto* animation : findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        if (animation->propertyName() == "contentOffset") animation->stop();
    decelerating_ = false;
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored so they reach the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    stopOffsetAnimation();
    gesture_ = Gesture::Pending;
    pressPos_ = lastPos_ = event->position().toPoint();
    dragStartOffset_ = contentOffset_;
    touchBegan(pressPos_);
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (gesture_ == Gesture::None) return;
    const QPoint pos = event->position().toPoint();
    if (gesture_ == Gesture::Pending) {
        const QPoint moved = pos - pressPos_;
        // Moves shorter than kDragThreshold (Manhattan length) leave the gesture pending, so a
        // release still counts as a tap.
        if (moved.manhattanLength() < kDragThreshold) return;
        const bool sideways = std::abs(moved.x()) > std::abs(moved.y());
        const bool scrollsSideways = maximumContentOffset().x() > minimumContentOffset().x();
        // A mostly sideways move becomes a swipe only if the content cannot scroll sideways and
        // swipeBegan accepts it. Otherwise it scrolls when scrolling is enabled, or the gesture is
        // dropped until release.
        if (sideways && !scrollsSideways && swipeBegan(pressPos_)) {
            gesture_ = Gesture::Swipe;
        } else if (scrollEnabled_) {
            gesture_ = Gesture::Scroll;
            dragging_ = true;
            // Restarting from the press point lets the first scroll step include the distance
            // covered inside the threshold.
            lastPos_ = pressPos_;
            if (delegate_) delegate_->scrollViewWillBeginDragging(this);
        } else {
            gesture_ = Gesture::None;
            return;
        }
    }
    if (gesture_ == Gesture::Swipe) {
        swipeMoved(pos.x() - pressPos_.x());
        return;
    }
    const QPointF delta = pos - lastPos_;
    lastPos_ = pos;
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // Only the directions the content can move in scroll; the other stays.
    const bool horizontal = maximum.x() > minimum.x() ||
                            (pagingEnabled_ && contentSize_.width() > boundsSize().width());
    // Vertical scrolling also applies when neither direction has a range, so such content still
    // rubber-bands up and down.
    const bool vertical = maximum.y() > minimum.y() || !horizontal;
    QPointF next = contentOffset_;
    // Inside the limits the content follows the pointer one to one. Past them it moves at half
    // speed when bouncing, or stops at the limit. A 20-point move past the top changes the offset
    // by 10.
    auto step = [&](qreal value, qreal d, qreal low, qreal high) {
        const qreal moved = value - d;
        if (moved < low || moved > high) {
            if (!bounces_) return std::clamp(moved, low, high);
            return value - d * kRubberBand;
        }
        return moved;
    };
    if (horizontal) next.setX(step(next.x(), delta.x(), minimum.x(), maximum.x()));
    if (vertical) next.setY(step(next.y(), delta.y(), minimum.y(), maximum.y()));
    // A delegate callback inside setContentOffset may delete the view, so the event is touched
    // only if it still lives.
    QPointer<ScrollView> self(this);
    setContentOffset(next);
    if (self) event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    // The gesture is cleared before the handlers run, so a handler that starts a new press sees a
    // clean state.
    const Gesture gesture = gesture_;
    gesture_ = Gesture::None;
    const QPoint pos = event->position().toPoint();
    if (gesture == Gesture::Pending) {
        tappedAt(pos);
    } else if (gesture == Gesture::Swipe) {
        swipeEnded(pos.x() - pressPos_.x());
    } else if (gesture == Gesture::Scroll) {
        finishDrag();
    }
}

// Pages are counted from the offset at drag start. A drag past 20% of the bounds moves one page
// that way, otherwise back. With 375-point bounds, starting at 375 and released at 480, the move
// of 105 exceeds 75, so the target is 750, then clamped.
QPointF ScrollView::pageTarget(const QPointF& released) const {
    const QSize bounds = boundsSize();
    QPointF target = released;
    auto page = [](qreal start, qreal now, int size) {
        if (size <= 0) return now;
        const qreal startPage = std::round(start / size);
        const qreal moved = now - startPage * size;
        qreal page = startPage;
        if (moved > size * 0.2) page += 1;
        if (moved < -size * 0.2) page -= 1;
        return page * size;
    };
    target.setX(page(dragStartOffset_.x(), released.x(), bounds.width()));
    target.setY(page(dragStartOffset_.y(), released.y(), bounds.height()));
    return clamped(target);
}

void ScrollView::finishDrag() {
    dragging_ = false;
    QPointer<ScrollView> self(this);
    // Only a drag that moved the content toward its end may start the footer.
    const bool pulledUp = contentOffset_.y() > dragStartOffset_.y();
    // The header starts refreshing before the target is computed, so the raised top limit keeps it
    // in view. Each callback may delete the view, hence the QPointer checks.
    if (header_ && header_->state() == RefreshControl::Pulling) {
        header_->beginRefreshing();
        if (!self) return;
    }
    const QPointF target = pagingEnabled_ ? pageTarget(contentOffset_) : clamped(contentOffset_);
    const bool moves = target != contentOffset_;
    if (delegate_) delegate_->scrollViewDidEndDragging(this, moves);
    if (!self) return;
    checkFooter(pulledUp);
    if (!self) return;
    if (moves) settle(target, true);
}

void ScrollView::settle(const QPointF& target, bool notifyDeceleration) {
    stopOffsetAnimation();
    // decelerating_ stays true only while a settle that ends a drag or a wheel page runs; its end
    // tells the delegate.
    decelerating_ = notifyDeceleration;
    QPointer<ScrollView> self(this);
    Animations::animate(this, "contentOffset", target, kSettleMs, [self, notifyDeceleration] {
        if (!self) return;
        self->decelerating_ = false;
        if (notifyDeceleration && self->delegate_)
            self->delegate_->scrollViewDidEndDecelerating(self);
    });
}

// The footer starts when the viewport's bottom comes within 1 point of the footer's bottom. For
// content 1000 high, no inset, a 50-point footer and a 400-point viewport, that is at y ≥ 649.
void ScrollView::checkFooter(bool towardsEnd) {
    if (!footer_ || !towardsEnd || footer_->state() != RefreshControl::Idle) return;
    const qreal footerBottom = contentSize_.height() + contentInset_.bottom() + footer_->height();
    if (contentOffset_.y() + boundsSize().height() >= footerBottom - 1) footer_->beginRefreshing();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    event->accept();
    QPoint delta = event->pixelDelta();
    if (delta.isNull()) delta = event->angleDelta() * kWheelStep / 120;
    if (event->modifiers() & Qt::ControlModifier) {
        // Each Ctrl+wheel event zooms by a factor of 1.1 in or out, whatever the size of the
        // delta.
        if (delta.y() != 0) setZoomScale(zoomScale_ * (delta.y() > 0 ? 1.1 : 1 / 1.1));
        return;
    }
    // Wheel input is ignored while a press gesture is in progress.
    if (!scrollEnabled_ || gesture_ != Gesture::None) return;
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // Horizontal wheel scrolling applies only when there is no vertical range but a horizontal
    // one.
    const bool horizontalOnly = maximum.y() <= minimum.y() && maximum.x() > minimum.x();
    qreal step = horizontalOnly && delta.x() != 0 ? delta.x() : delta.y();
    if (step == 0) return;
    if (pagingEnabled_) {
        const QSize bounds = boundsSize();
        // With paging, each wheel event moves one whole page in the wheel's direction.
        step = (step > 0 ? 1 : -1) * (horizontalOnly ? bounds.width() : bounds.height());
    }
    QPointF next = contentOffset_;
    if (horizontalOnly)
        next.rx() -= step;
    else
        next.ry() -= step;
    next = clamped(next);
    QPointer<ScrollView> self(this);
    // A paging step animates and reports its end as deceleration; a plain step jumps at once.
    if (pagingEnabled_ && next != contentOffset_) {
        settle(next, true);
    } else {
        stopOffsetAnimation();
        setContentOffset(next);
    }
    // A negative step moves toward the end, which may start the footer.
    if (self && !horizontalOnly) checkFooter(step < 0);
}
