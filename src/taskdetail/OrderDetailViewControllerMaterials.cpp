// The materials ("资料下载"): downloaded once, recorded, and shown by their kind.
#include <QFileInfo>

#include "platform/ActivityViewController.h"
#include "platform/BoundTo.h"
#include "platform/DocumentInteractionController.h"
#include "platform/Home.h"
#include "platform/SafePath.h"
#include "services/FileDownloadTool.h"
#include "services/HUDView.h"
#include "services/KRPhotoBrower.h"
#include "taskdetail/FileDataManager.h"
#include "taskdetail/OrderDetailSupport.h"
#include "taskdetail/OrderDetailViewController.h"

using orderdetail::toast;

// Looks up the shared pointer owning this model in fileArray_; a model that is not in that list is
// ignored.
void OrderDetailViewController::needToDownloadFile(FileModel& model) {
    std::shared_ptr<FileModel> shared;
    for (const auto& file : fileArray_)
        if (file.get() == &model) shared = file;
    if (!shared) return;
    // With no files table, or no stored row for this URL, the model is saved as a new row and then
    // downloaded.
    if (!FileDataManager::isThereFilesTable()) {
        FileDataManager::saveFileDataModel(*shared);
        download(shared);
        return;
    }
    const QList<FileModel> rows = FileDataManager::fetchFileWithUrl(shared->fileURL);
    if (rows.isEmpty()) {
        FileDataManager::saveFileDataModel(*shared);
        download(shared);
        return;
    }
    // Only the first stored row for the URL decides whether a copy exists.
    const FileModel& first = rows.first();
    // The stored flag counts only while its copy is still in the caches folder.
    const QString copy = SafePath::inside(Home::caches(), first.filePath);
    // All four must hold: the flag is "YES", the path is non-empty, it resolves inside caches, and
    // a file is there. Otherwise the file is downloaded again, without saving another row.
    if (first.isDownload == QStringLiteral("YES") && !first.filePath.isEmpty() && !copy.isEmpty() &&
        QFileInfo(copy).isFile()) {
        // The stored path is copied onto the in-memory model so that shouldShowFile resolves the
        // same cached copy.
        shared->filePath = first.filePath;
        shouldShowFile(*shared);
        return;
    }
    download(shared);
}

void OrderDetailViewController::download(const std::shared_ptr<FileModel>& model) {
    HUDView::showMessage(QStringLiteral("正在下载"));
    // The busy message ends and the saved file is recorded also after the screen left; only
    // showing the file needs the screen.
    auto show = boundTo(this, [this](const FileModel& saved) { shouldShowFile(saved); });
    FileDownloadTool::sharedInstance()->downloadFileFromURL(
        model->fileURL, model->fileName, [show, model](bool ok, const QString& savedName) mutable {
            // The busy message is hidden on failure as well as on success.
            HUDView::hideHUD();
            if (!ok) {
                toast(QStringLiteral("下载失败,请重试"));
                return;
            }
            // After this update the next tap finds "YES" and the cached copy, and opens the file
            // without downloading it.
            model->isDownload = QStringLiteral("YES");
            model->filePath = savedName;
            FileDataManager::updateFile(*model);
            show(*model);
        });
}

void OrderDetailViewController::shouldShowFile(const FileModel& model) {
    const QString path = SafePath::inside(Home::caches(), model.filePath);
    // An empty resolved path shows nothing, with no message to the user.
    if (path.isEmpty()) return;
    const int dot = model.fileName.lastIndexOf('.');
    // The extension is the text after the last dot, upper-cased: "plan.v2.pdf" gives "PDF". A name
    // with no dot is compared whole, so "README" matches neither list and goes to the share sheet.
    const QString extension = (dot < 0 ? model.fileName : model.fileName.mid(dot + 1)).toUpper();
    static const QStringList pictures{"JPG", "JPEG", "PNG", "GIF", "BMP"};
    static const QStringList documents{"DOC", "DOCX", "TXT", "PDF", "RTF",
                                       "PPT", "PPTX", "XLS", "XLSX"};
    // Pictures open in the photo browser and the listed office and text kinds in the preview;
    // every other kind goes to a share sheet without the two excluded activity types.
    if (pictures.contains(extension)) {
        KRPhotoBrower::showLocalImageWithUrl(path, nullptr);
    } else if (documents.contains(extension)) {
        auto* preview = DocumentInteractionController::interactionControllerWithURL(
            QUrl::fromLocalFile(path), this);
        preview->setName(model.fileName);
        // The preview is the screen's child: it asks only while the screen lives.
        preview->setDelegate({[this]() -> ViewController* { return this; },
                              [this]() { return view()->rect(); },
                              {}});
        preview->presentPreviewAnimated(true);
    } else {
        auto* sheet = new ActivityViewController(QUrl::fromLocalFile(path));
        sheet->setExcludedActivityTypes({"PostToTwitter", "PostToFacebook"});
        presentViewController(sheet, true);
    }
}
