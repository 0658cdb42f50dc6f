#pragma once
#include <QList>

#include "chat/files/KFFilePickerViewController.h"
#include "kits/PhotoLibrary.h"

// What the photo and video pickers share: the library's assets of one type, fetched once
// on a worker after the screen is built, and the send step that copies the picked asset into
// Documents under a name of its own and sends that file.
class KFPickedAssetsViewController : public KFFilePickerViewController {
    Q_OBJECT
public:
    // The folder below Documents that picked assets are copied into.
    static constexpr const char* kPickedFolder = "Picked";

    explicit KFPickedAssetsViewController(PhotoLibrary::MediaType type, QObject* parent = nullptr);

    const QList<PhotoLibrary::Asset>& assets() const { return assets_; }
    bool hasFetched() const { return fetched_; }
    // The size text of a file sent: "%d MB" from 1 MiB, else "%d KB", cut to whole numbers.
    static QString sendSizeText(qint64 bytes);
    // The size text of a row: "%.f KB" below 1 MiB, else "%.f MB", rounded.
    static QString rowSizeText(qint64 bytes);

protected:
    // Starts the fetch on a worker; the list shows once it is done.
    void queueFetch();
    // Shows the fetched list.
    virtual void reloadList() = 0;
    void sendPickedItem(int index, KFFileMessageSender* room) override;

private:
    PhotoLibrary::MediaType type_;
    QList<PhotoLibrary::Asset> assets_;
    bool fetched_ = false;
};
