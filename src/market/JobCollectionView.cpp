/*
 * Shows the categories as a vertically scrolling grid inside a fixed frame. The view is its own
 * collection's data source and delegate: updateJobCollectionViewWithArray stores the list and
 * reloads, each cell reads its name and image URL from that list, and a tap forwards the row to
 * the delegate.
 */
#include "market/JobCollectionView.h"

#include <QLabel>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "market/JobCollectionViewCell.h"
#include "market/JobCollectionViewDelegate.h"

namespace {
const char kJobCellIdentifier[] = "JobCollectionViewCell";
// Used as item spacing, line spacing and every edge inset.
constexpr int kJobSpacing = 5;
}  // namespace

JobCollectionView::JobCollectionView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    initSubViews();
}

void JobCollectionView::initSubViews() {
    jobCollectionView_ = new CollectionView(this);
    jobCollectionView_->setScrollDirection(CollectionView::ScrollDirectionVertical);
    jobCollectionView_->setMinimumInteritemSpacing(kJobSpacing);
    jobCollectionView_->setMinimumLineSpacing(kJobSpacing);
    jobCollectionView_->setGeometry(rect());
    jobCollectionView_->setDataSource(this);
    jobCollectionView_->setDelegate(this);
    jobCollectionView_->setBackgroundColor(Qt::white);
    jobCollectionView_->registerClass<JobCollectionViewCell>(kJobCellIdentifier);
    jobCollectionView_->show();
}

void JobCollectionView::updateJobCollectionViewWithArray(const QList<HomePageModel>& categories) {
    dataArray_ = categories;
    jobCollectionView_->reloadData();
}

int JobCollectionView::numberOfItemsInSection(CollectionView*, int) {
    return int(dataArray_.size());
}

CollectionCell* JobCollectionView::cellForItemAtIndexPath(CollectionView* collectionView,
                                                          const IndexPath& indexPath) {
    auto* cell = static_cast<JobCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kJobCellIdentifier, indexPath));
    // A row past the list leaves the dequeued cell unchanged.
    if (indexPath.row < dataArray_.size()) {
        const HomePageModel& category = dataArray_.at(indexPath.row);
        // The category's remark field is loaded as the cell's image URL.
        ImageLoader::shared().setImage(cell->imageView(), QUrl(category.remark));
        cell->skuTitle()->setText(category.name);
    }
    return cell;
}

QSizeF JobCollectionView::sizeForItemAtIndexPath(CollectionView*, const IndexPath&) {
    // 25 is two 5-point insets plus three gaps between four items, 15 two insets plus one gap
    // between two rows: a 375 by 162 grid gives items 87.5 by 73.5.
    return QSizeF((width() - 25) * 0.25, (height() - 15) * 0.5);
}

QMargins JobCollectionView::insetForSectionAtIndex(CollectionView*, int) {
    return QMargins(kJobSpacing, kJobSpacing, kJobSpacing, kJobSpacing);
}

void JobCollectionView::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // Without a delegate the tap is dropped; the row is the index into the categories.
    if (delegate_) delegate_->jobCollectionViewDidSelectIndex(indexPath.row);
}
