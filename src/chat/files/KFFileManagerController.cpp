/*
 * Builds the file start screen as a vertical grid of five titled tiles, and opens the picker of
 * the tile's kind when one is chosen. The controller is its own data source and delegate. The tile
 * order in items_ must match the cases of didSelectItemAtIndexPath: index 0 documents, 1 pictures,
 * 2 music, 3 videos, 4 other.
 */
#include "chat/files/KFFileManagerController.h"

#include "chat/files/KFItemCollectionCell.h"
#include "chat/files/KFPickedAudioViewController.h"
#include "chat/files/KFPickedDocViewController.h"
#include "chat/files/KFPickedOtherViewController.h"
#include "chat/files/KFPickedPhotoViewController.h"
#include "chat/files/KFPickedVideoViewController.h"
#include "platform/Screen.h"
#include "services/Look.h"

namespace {
const QString kItemCellIdentifier = QStringLiteral("KFItemCollectionCell");
}

void KFFileManagerController::viewDidLoad() {
    view()->setStyleSheet("background: white;");
    items_ = {"文档", "图片", "音乐", "视频", "其他"};
    collectionView_ = new CollectionView(view());
    collectionView_->setObjectName("tileGrid");
    collectionView_->setGeometry(0, 0, Screen::width(),
                                 Screen::height() - look::kNavigationBarHeight);
    collectionView_->setScrollDirection(CollectionView::ScrollDirectionVertical);
    // Three tiles per row: on a 375-wide screen each side is 123, and 3 × 123 plus the 2 of insets
    // plus 2 gaps of 1 is 373, which fits.
    const qreal side = (Screen::width() - 6) / 3.0;
    collectionView_->setItemSize(QSizeF(side, side));
    collectionView_->setSectionInset(QMargins(1, 0, 1, 0));
    collectionView_->setMinimumLineSpacing(2);
    collectionView_->setMinimumInteritemSpacing(1);
    collectionView_->registerClass<KFItemCollectionCell>(kItemCellIdentifier);
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    collectionView_->show();
    collectionView_->reloadData();
}

int KFFileManagerController::numberOfItemsInSection(CollectionView*, int) {
    return int(items_.size());
}

CollectionCell* KFFileManagerController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                const IndexPath& indexPath) {
    auto* cell = static_cast<KFItemCollectionCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kItemCellIdentifier, indexPath));
    // value() gives an empty title for an index past the list rather than failing.
    cell->configureWithName(items_.value(indexPath.item()));
    return cell;
}

void KFFileManagerController::didSelectItemAtIndexPath(CollectionView*,
                                                       const IndexPath& indexPath) {
    ViewController* picker = nullptr;
    switch (indexPath.item()) {
        case 0:
            picker = new KFPickedDocViewController();
            break;
        case 1:
            picker = new KFPickedPhotoViewController();
            break;
        case 2:
            picker = new KFPickedAudioViewController();
            break;
        case 3:
            picker = new KFPickedVideoViewController();
            break;
        case 4:
            picker = new KFPickedOtherViewController();
            break;
        // An index with no picker opens nothing.
        default:
            return;
    }
    pushOrDelete(picker);
}
