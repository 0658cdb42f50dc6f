/*
 * Shows the fetched images as a white grid of square tiles above the bar, and serves as the grid's
 * data source and delegate. viewDidLoad lays out the grid, adds the bar and starts the fetch.
 * Until the fetch ends, the grid has no items, and taps only refresh the done button.
 */
#include "chat/files/KFPickedPhotoViewController.h"

#include "chat/files/KFFileCollectionCell.h"
#include "chat/files/KFFileTabbarView.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "services/Look.h"

namespace {
const QString kPhotoCellIdentifier = QStringLiteral("KFFileCollectionCell");
}

KFPickedPhotoViewController::KFPickedPhotoViewController(QObject* parent)
    : KFPickedAssetsViewController(PhotoLibrary::MediaType::Image, parent) {}

void KFPickedPhotoViewController::viewDidLoad() {
    collectionView_ = new CollectionView(view());
    collectionView_->setObjectName("photoGrid");
    collectionView_->setGeometry(0, 0, Screen::width(),
                                 Screen::height() - look::kNavigationBarHeight - 44);
    collectionView_->setStyleSheet("background: white;");
    // Three tiles and their gaps fit in one row. At a width of 375, each side is 123, and three
    // tiles plus the two 1-point insets and two 1-point gaps take 373 points.
    const qreal side = (Screen::width() - 6) / 3.0;
    collectionView_->setItemSize(QSizeF(side, side));
    collectionView_->setSectionInset(QMargins(1, 0, 1, 0));
    collectionView_->setMinimumLineSpacing(2);
    collectionView_->setMinimumInteritemSpacing(1);
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    collectionView_->registerClass<KFFileCollectionCell>(kPhotoCellIdentifier);
    collectionView_->show();
    createTabbar();
    queueFetch();
}

void KFPickedPhotoViewController::reloadList() {
    collectionView_->reloadData();
}

int KFPickedPhotoViewController::numberOfItemsInSection(CollectionView*, int) {
    return int(assets().size());
}

CollectionCell* KFPickedPhotoViewController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<KFFileCollectionCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kPhotoCellIdentifier, indexPath));
    if (indexPath.item() < assets().size()) cell->setImageAsset(assets()[indexPath.item()]);
    cell->pickedItemImageView()->setVisible(isPicked(indexPath.item()));
    return cell;
}

void KFPickedPhotoViewController::didSelectItemAtIndexPath(CollectionView*,
                                                           const IndexPath& indexPath) {
    // A tap before the fetch ends, or past the list, picks nothing; the done button is set again
    // from whether an item is already picked.
    if (!hasFetched() || indexPath.item() >= assets().size()) {
        tabbarView()->setDoneSelected(pickedIndex() >= 0);
        return;
    }
    pickItemAtIndex(indexPath.item());
}

void KFPickedPhotoViewController::showPickedState(int index) {
    // Only a tile the grid currently has is updated; otherwise the mark is set when
    // cellForItemAtIndexPath builds the tile.
    auto* cell = static_cast<KFFileCollectionCell*>(
        collectionView_->cellForItemAtIndexPath(IndexPath::indexPathForItem(index, 0)));
    if (cell) cell->pickedItemImageView()->setVisible(isPicked(index));
}
