// The chat room's pictures and files: the camera, the album's multi-picker and the file
// manager, and what they picked sent through the chat kit.
#include "chat/KFChatRoomSupport.h"
#include "chat/KFChatRoomViewController.h"
#include "chat/cells/KFTransferProgress.h"
#include "chat/files/KFFileManagerController.h"
#include "kits/ChatKit.h"
#include "kits/ImagePickerController.h"
#include "kits/MultiImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "services/HUDTool.h"

namespace {
using chatroom::kToastSeconds;
// The album's multi-picker lets the user choose at most this many pictures at once, and each
// chosen picture is sent as a message of its own.
constexpr int kPickLimit = 5;
}  // namespace

void KFChatRoomViewController::sendImage(const QImage& image) {
    ChatKit::sharedInstance()->sendImage(image, {}, {});
}

// On a device with no camera the button does nothing and shows no notice.
void KFChatRoomViewController::photoBtnAction() {
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        return;
    auto* picker = new ImagePickerController();
    picker->setSourceType(ImagePickerController::SourceType::Camera);
    picker->setAllowsEditing(true);
    // Only the original picture is saved to the album and sent, even though editing is allowed.
    // The picker is dismissed first, then the photo is written to the album, then sent.
    picker->onFinishPicking =
        boundTo(this, [this](ImagePickerController*, const ImagePickerController::MediaInfo& info) {
            const QImage original = info.originalImage;
            dismissViewController(true);
            PhotoAlbum::writeImage(original, this, {});
            sendImage(original);
        });
    picker->onCancel =
        boundTo(this, [this](ImagePickerController*) { dismissViewController(true); });
    presentViewController(picker, true);
}

void KFChatRoomViewController::takePicBtnAction() {
    auto* picker = new MultiImagePickerController(kPickLimit);
    // The handler is bound to the room, so it does nothing once the room is gone. It dismisses the
    // picker and sends the pictures one by one, in the order the picker gives them.
    const auto finish = boundTo(this, [this](const QList<QImage>& images) {
        dismissViewController(true);
        for (const QImage& image : images) sendImage(image);
    });
    // The handler is attached only once the presentation completes, and through a binding to the
    // picker, so it is never set on a picker that no longer exists.
    presentViewController(picker, true,
                          boundTo(picker, [picker, finish] { picker->onFinishPicking = finish; }));
}

void KFChatRoomViewController::takeFileBtnAction() {
    if (NavigationController* nav = navigationController())
        nav->pushViewController(new KFFileManagerController(), true);
}

void KFChatRoomViewController::sendFileMessageWithName(const QString& name, const QString& size,
                                                       const QString& path) {
    // The kit names the message when it takes the file; its progress reaches the GUI
    // thread after that.
    auto id = std::make_shared<QString>();
    *id = ChatKit::sharedInstance()->sendFile(
        name, path, size,
        [id](float fraction) {
            // The progress is posted to the application object rather than to the room. It still
            // reaches the shared table, keyed by the message id, after the room has closed, and
            // the file row reads that table when its cell is made.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [id, fraction] { KFTransferProgress::shared().setFraction(*id, fraction); },
                Qt::QueuedConnection);
        },
        {}, boundToGuiThread(this, [this](const QString& why) { fileNotSent(why); }));
}

// A file the kit did not take makes no row: the room says why.
void KFChatRoomViewController::fileNotSent(const QString& reason) {
    // Any other reason shows nothing.
    if (reason == ChatKit::kFileTooLarge)
        HUDTool::showErrorOnTheWindow(QStringLiteral("文件超过10M，无法发送"), kToastSeconds);
    else if (reason == ChatKit::kFileMissing)
        HUDTool::showErrorOnTheWindow(QStringLiteral("文件不存在，无法发送"), kToastSeconds);
}
