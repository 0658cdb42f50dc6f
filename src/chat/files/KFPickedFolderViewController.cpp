/*
 * Lists the current user's files of one kind as rows and serves as the table's data source and
 * delegate. viewDidLoad builds the table and the bar, then getData reads the list from
 * KFProfileManager and reloads. Taps go to pickItemAtIndex, and showPickedState and sendPickedItem
 * serve the base class's picking and done steps.
 */
#include "chat/files/KFPickedFolderViewController.h"

#include "chat/files/KFFileMessageSender.h"
#include "chat/files/KFFileTableCell.h"
#include "chat/files/KFProfileManager.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

namespace {
const QString kFileCellIdentifier = QStringLiteral("KFFileTableCell");
}

KFPickedFolderViewController::KFPickedFolderViewController(int kind, QObject* parent)
    : KFFilePickerViewController(parent), kind_(kind) {}

void KFPickedFolderViewController::viewDidLoad() {
    tableView_ = createRowTable("fileTable", this, this);
    createTabbar();
    // The cell class is registered before getData reloads, because cellForRowAtIndexPath casts
    // each dequeued cell to KFFileTableCell.
    tableView_->registerClass<KFFileTableCell>(kFileCellIdentifier);
    getData();
}

void KFPickedFolderViewController::getData() {
    files_ = KFProfileManager::sharedInstance().getFilesAttributes(kind_);
    tableView_->reloadData();
}

int KFPickedFolderViewController::numberOfRowsInSection(TableView*, int) {
    return int(files_.size());
}

TableCell* KFPickedFolderViewController::cellForRowAtIndexPath(TableView* tableView,
                                                               const IndexPath& indexPath) {
    auto* cell = static_cast<KFFileTableCell*>(
        tableView->dequeueReusableCellWithIdentifier(kFileCellIdentifier));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // A row past the list keeps what the reused cell held, but the picked mark is set either way,
    // so a reused cell does not carry over the mark of its old row.
    if (indexPath.row < files_.size()) cell->configureWithModel(files_[indexPath.row]);
    cell->pickedItemImageView()->setVisible(isPicked(indexPath.row));
    return cell;
}

void KFPickedFolderViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                           const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < files_.size()) pickItemAtIndex(indexPath.row);
}

void KFPickedFolderViewController::showPickedState(int index) {
    // When the table has no cell for the row, nothing is done; a cell made later gets its mark
    // from isPicked in cellForRowAtIndexPath.
    if (auto* cell = static_cast<KFFileTableCell*>(tableView_->cellForRowAtIndexPath({0, index})))
        cell->pickedItemImageView()->setVisible(isPicked(index));
}

void KFPickedFolderViewController::sendPickedItem(int index, KFFileMessageSender* room) {
    if (index >= files_.size()) return;
    const KFFileModel& file = files_[index];
    room->sendFileMessageWithName(file.fileName, file.fileSize, file.filePath);
}
