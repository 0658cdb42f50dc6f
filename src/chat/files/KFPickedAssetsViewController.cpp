/*
 * Holds the asset list that the photo and video pickers read, and turns a picked asset into a file
 * message. queueFetch has runOnWorker build the list; when the result comes back it is stored,
 * marked fetched and handed to the subclass through reloadList. sendPickedItem reads the asset's
 * bytes, writes them under a free name in the picked folder and gives the room that relative path.
 */
#include "chat/files/KFPickedAssetsViewController.h"

#include <QFileInfo>
#include <QSaveFile>

#include "chat/files/KFFileManager.h"
#include "chat/files/KFFileMessageSender.h"
#include "chat/files/KFProfileManager.h"
#include "kits/ChatKit.h"
#include "platform/LogCategories.h"
#include "platform/RunOnWorker.h"
#include "platform/SafePath.h"

namespace {
// A name for `name` in the folder that no file has yet: the name itself, else with " 2",
// " 3" ... before its extension.
QString freeRelativePath(const QString& folder, const QString& name) {
    // A dot at position 0 does not count, so ".profile" is all stem and its next free name is
    // ".profile 2".
    const qsizetype dot = name.lastIndexOf('.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString candidate = folder + '/' + name;
    // Numbering starts at 2 and stops at the first name that is not on disk: "a.jpg" becomes "a
    // 2.jpg", then "a 3.jpg".
    for (int n = 2; KFFileManager::fileIsExsited(candidate); ++n)
        candidate = folder + '/' + stem + ' ' + QString::number(n) + extension;
    return candidate;
}
}  // namespace

KFPickedAssetsViewController::KFPickedAssetsViewController(PhotoLibrary::MediaType type,
                                                           QObject* parent)
    : KFFilePickerViewController(parent), type_(type) {}

void KFPickedAssetsViewController::queueFetch() {
    // Listing reads every file's header: it runs aside, and the list shows when it is done.
    runOnWorker(
        this, [type = type_] { return PhotoLibrary::fetchAssets(type); },
        [this](const QList<PhotoLibrary::Asset>& assets) {
            assets_ = assets;
            fetched_ = true;
            reloadList();
        });
}

QString KFPickedAssetsViewController::sendSizeText(qint64 bytes) {
    return KFProfileManager::sizeText(bytes, KFProfileManager::Whole::Cut);
}

QString KFPickedAssetsViewController::rowSizeText(qint64 bytes) {
    return KFProfileManager::sizeText(bytes);
}

void KFPickedAssetsViewController::sendPickedItem(int index, KFFileMessageSender* room) {
    if (index >= assets_.size()) return;
    const PhotoLibrary::Asset& asset = assets_[index];
    const auto bytes = PhotoLibrary::data(asset);
    // Both failures end here, and the room is told which one happened: kFileMissing when nothing
    // could be read, kFileTooLarge when the bytes exceed the limit.
    if (!bytes || bytes->size() > ChatKit::kMaxFileBytes) {
        qCInfo(lcChat) << "picked item cannot be read or is too large; nothing sent";
        room->fileNotSent(bytes ? ChatKit::kFileTooLarge : ChatKit::kFileMissing);
        return;
    }
    const QString name = SafePath::component(asset.fileName);
    KFFileManager::createFolder(kPickedFolder);
    const QString relative = freeRelativePath(kPickedFolder, name);
    const QString full = KFFileManager::fullPath(relative);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial file under the new name.
    QSaveFile file(full);
    if (full.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() ||
        !file.commit()) {
        qCWarning(lcChat) << "picked item cannot be written; nothing sent";
        return;
    }
    room->sendFileMessageWithName(name, sendSizeText(bytes->size()), relative);
}
