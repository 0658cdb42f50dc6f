/*
 * Shows the fetched videos as rows of the shared picker table, and serves as its data source and
 * delegate. viewDidLoad builds the table, registers the video cell, adds the bar and starts the
 * fetch; reloadList then redraws the rows once the list arrives.
 */
#include "chat/files/KFPickedVideoViewController.h"

#include "chat/files/KFFileTabbarView.h"
#include "chat/files/KFVideoTableCell.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

namespace {
const QString kVideoCellIdentifier = QStringLiteral("KFVideoTableCell");
}

KFPickedVideoViewController::KFPickedVideoViewController(QObject* parent)
    : KFPickedAssetsViewController(PhotoLibrary::MediaType::Video, parent) {}

void KFPickedVideoViewController::viewDidLoad() {
    tableView_ = createRowTable("videoTable", this, this);
    // The cell class is registered before the fetch can finish and reload, because
    // cellForRowAtIndexPath casts each dequeued cell to KFVideoTableCell.
    tableView_->registerClass<KFVideoTableCell>(kVideoCellIdentifier);
    createTabbar();
    queueFetch();
}

void KFPickedVideoViewController::reloadList() {
    tableView_->reloadData();
}

int KFPickedVideoViewController::numberOfRowsInSection(TableView*, int) {
    return int(assets().size());
}

TableCell* KFPickedVideoViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    auto* cell = static_cast<KFVideoTableCell*>(
        tableView->dequeueReusableCellWithIdentifier(kVideoCellIdentifier));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    if (indexPath.row < assets().size()) cell->setImageAsset(assets()[indexPath.row]);
    cell->pickedItemImageView()->setVisible(isPicked(indexPath.row));
    return cell;
}

void KFPickedVideoViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                          const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Until the fetch ends, or for a row past the list, nothing is picked, and the done button
    // only follows the current pick.
    if (!hasFetched() || indexPath.row >= assets().size()) {
        tabbarView()->setDoneSelected(pickedIndex() >= 0);
        return;
    }
    pickItemAtIndex(indexPath.row);
}

void KFPickedVideoViewController::showPickedState(int index) {
    // When the table has no cell for the row, there is nothing to update; a cell made later takes
    // its mark from isPicked.
    if (auto* cell = static_cast<KFVideoTableCell*>(tableView_->cellForRowAtIndexPath({0, index})))
        cell->pickedItemImageView()->setVisible(isPicked(index));
}
