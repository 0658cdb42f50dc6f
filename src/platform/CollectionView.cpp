/*
 * Lays out a collection view's items in lines across the scroll direction and shows only the cells
 * whose frames meet the visible rect. computeLayout takes counts, insets, spacings and sizes from
 * the data source and delegate and stores one frame per item. placeContent then returns cells that
 * left the view to the pool and asks the data source for those that came in. reloadData pools
 * every shown cell before rebuilding the frames, and a resize rebuilds them too.
 */
#include "platform/CollectionView.h"

#include <algorithm>

// The delegate's defaults fall back on the view's own item size, inset and spacings.
QSizeF CollectionViewDelegate::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                      const IndexPath&) {
    return collectionView->itemSize();
}

QMargins CollectionViewDelegate::insetForSectionAtIndex(CollectionView* collectionView, int) {
    return collectionView->sectionInset();
}

qreal CollectionViewDelegate::minimumLineSpacingForSectionAtIndex(CollectionView* collectionView,
                                                                  int) {
    return collectionView->minimumLineSpacing();
}

qreal CollectionViewDelegate::minimumInteritemSpacingForSectionAtIndex(
    CollectionView* collectionView, int) {
    return collectionView->minimumInteritemSpacing();
}

CollectionView::CollectionView(QWidget* parent) : ScrollView(parent) {}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    delegate_ = delegate;
    setScrollDelegate(delegate);
}

void CollectionView::registerCell(const QString& identifier, CellFactory factory) {
    pool_.registerFactory(identifier, std::move(factory));
}

CollectionCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                                       const IndexPath&) {
    return pool_.dequeue(identifier, viewport());
}

int CollectionView::numberOfItemsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return int(sections_[section].size());
}

QRectF CollectionView::frameForItemAtIndexPath(const IndexPath& path) const {
    // A row outside its section, or any row of a section out of range (which counts zero items),
    // gives a null rect.
    if (path.row < 0 || path.row >= numberOfItemsInSection(path.section)) return QRectF();
    return sections_[path.section][path.row];
}

void CollectionView::computeLayout() {
    sections_.clear();
    const bool vertical = scrollDirection_ == ScrollDirectionVertical;
    const QSize bounds = viewport()->size();
    // Lines run along the cross extent: the viewport's width when scrolling vertically, its height
    // otherwise.
    const qreal crossExtent = vertical ? bounds.width() : bounds.height();
    const int count =
        dataSource_ ? std::max(0, dataSource_->numberOfSectionsInCollectionView(this)) : 0;
    qreal main = 0;
    for (int s = 0; s < count; ++s) {
        const QMargins inset =
            delegate_ ? delegate_->insetForSectionAtIndex(this, s) : sectionInset_;
        const qreal lineSpacing = saneLength(
            delegate_ ? delegate_->minimumLineSpacingForSectionAtIndex(this, s) : lineSpacing_);
        const qreal itemSpacing =
            saneLength(delegate_ ? delegate_->minimumInteritemSpacingForSectionAtIndex(this, s)
                                 : interitemSpacing_);
        const qreal crossStart = vertical ? inset.left() : inset.top();
        const qreal crossEnd = crossExtent - (vertical ? inset.right() : inset.bottom());
        // main is the running offset along the scroll direction, carried from section to section.
        main += vertical ? inset.top() : inset.left();
        qreal cross = crossStart;
        qreal lineExtent = 0;
        std::vector<QRectF> frames;
        // dataSource_ is non-null here, since count is zero without one.
        const int items = std::max(0, dataSource_->numberOfItemsInSection(this, s));
        frames.reserve(items);
        for (int i = 0; i < items; ++i) {
            const QSizeF size =
                delegate_ ? delegate_->sizeForItemAtIndexPath(this, {s, i}) : itemSize_;
            const qreal width = saneLength(size.width());
            const qreal height = saneLength(size.height());
            const qreal itemCross = vertical ? width : height;
            // Half a point of slack keeps items that fill a line exactly on it.
            if (cross > crossStart && cross + itemCross > crossEnd + 0.5) {
                // The next line begins past the deepest item of this one plus the line spacing.
                main += lineExtent + lineSpacing;
                cross = crossStart;
                lineExtent = 0;
            }
            frames.push_back(vertical ? QRectF(cross, main, width, height)
                                      : QRectF(main, cross, width, height));
            cross += itemCross + itemSpacing;
            // lineExtent is the largest extent along the scroll direction of any item in the line.
            lineExtent = std::max(lineExtent, vertical ? height : width);
        }
        // The section ends after its last line and its far inset, so an empty section still adds
        // both insets.
        main += lineExtent + (vertical ? inset.bottom() : inset.right());
        sections_.push_back(std::move(frames));
    }
    // The content matches the viewport across the lines and takes the computed length along them.
    setContentSize(vertical ? QSizeF(bounds.width(), main) : QSizeF(main, bounds.height()));
}

void CollectionView::reloadData() {
    // Cells are pooled before the layout is rebuilt, so placement fetches every visible cell
    // afresh from the data source.
    const auto cells = visible_.values();
    visible_.clear();
    for (CollectionCell* cell : cells) pool_.enqueue(cell);
    computeLayout();
    // The offset is clamped into the new content, except during a drag.
    if (!isDragging()) setContentOffset(clamped(contentOffset()));
    updateLayout();
}

void CollectionView::layoutContent() {
    // A call made while a placement is running is dropped.
    if (layingOut_) return;
    // Drawing a hidden grid into a picture hands it a resize it still owed while the
    // viewport's updates are held off; a tile made then would keep its updates off and
    // never draw. The tiles are placed on the next turn of the event loop instead.
    if (!viewport()->updatesEnabled()) {
        // placeQueued_ folds all calls made while updates are held off into one queued placement.
        if (!placeQueued_) {
            placeQueued_ = true;
            QMetaObject::invokeMethod(this, &CollectionView::placeQueuedContent,
                                      Qt::QueuedConnection);
        }
        return;
    }
    placeContent();
}

void CollectionView::placeQueuedContent() {
    placeQueued_ = false;
    placeContent();
}

void CollectionView::placeContent() {
    if (layingOut_) return;
    layingOut_ = true;
    // Frames are in content coordinates, so the visible rect starts at the content offset.
    const QRectF visibleRect(contentOffset(), QSizeF(viewport()->size()));
    QList<IndexPath> wanted;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < int(sections_[s].size()); ++i)
            if (sections_[s][i].intersects(visibleRect)) wanted.append({s, i});
    // Cells whose paths are no longer wanted go back to the pool; erase returns the next iterator.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!wanted.contains(it.key())) {
            CollectionCell* cell = it.value();
            it = visible_.erase(it);
            pool_.enqueue(cell);
        } else {
            ++it;
        }
    }
    for (const IndexPath& path : wanted) {
        CollectionCell* cell = visible_.value(path);
        if (!cell) {
            cell = dataSource_ ? dataSource_->cellForItemAtIndexPath(this, path) : nullptr;
            if (!cell) continue;
            // A newly fetched cell is claimed from the pool and moved under the viewport when it
            // is not already there.
            pool_.claim(cell);
            if (cell->parentWidget() != viewport()) cell->setParent(viewport());
            visible_.insert(path, cell);
        }
        // Every wanted cell, kept or new, goes to its frame shifted by the content offset into
        // viewport coordinates.
        cell->setGeometry(frameForItemAtIndexPath(path).translated(-contentOffset()).toRect());
        cell->show();
    }
    layingOut_ = false;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF& point) const {
    // Adding the offset turns a viewport point into content coordinates; the search returns the
    // first frame that contains it.
    const QPointF inContent = point + contentOffset();
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < int(sections_[s].size()); ++i)
            if (sections_[s][i].contains(inContent)) return IndexPath{s, i};
    return std::nullopt;
}

CollectionCell* CollectionView::cellForItemAtIndexPath(const IndexPath& path) const {
    // Only cells currently shown are found; any other path gives null.
    return visible_.value(path);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, bool animated) {
    const QRectF frame = frameForItemAtIndexPath(path);
    // A null frame means the path is out of range, so nothing scrolls.
    if (frame.isNull()) return;
    const bool vertical = scrollDirection_ == ScrollDirectionVertical;
    // Only the scroll axis moves, bringing the item's leading edge to the view's start, and the
    // target is then clamped to the content.
    const QPointF target(vertical ? contentOffset().x() : frame.left(),
                         vertical ? frame.top() : contentOffset().y());
    setContentOffset(clamped(target), animated);
}

void CollectionView::tappedAt(const QPoint& pos) {
    const auto path = indexPathForItemAtPoint(pos);
    // A tap outside every item, or with no delegate, selects nothing.
    if (path && delegate_) delegate_->didSelectItemAtIndexPath(this, *path);
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    // Frames depend on the viewport's size, so they are rebuilt after the base class handles the
    // resize.
    computeLayout();
}
