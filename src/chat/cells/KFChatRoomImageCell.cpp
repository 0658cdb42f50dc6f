/*
 * Shows a picture message as a 120 x 140 view cut to a sender or receiver bubble shape, with the
 * plain bubble collapsed. setData loads the row's picture through the shared ImageLoader: own
 * pictures are decoded from the local file at the size shown, and received ones are fetched as a
 * thumbnail by URL. The image, name and direction are kept in tap_, and imagePressGesture hands
 * them to the picture viewer.
 */
#include "chat/cells/KFChatRoomImageCell.h"

#include <QUrl>

#include "chat/cells/KFBubbleImageView.h"
#include "chat/cells/ShowPicViewController.h"
#include "chat/files/KFFileManager.h"
#include "kits/ImageLoader.h"
#include "kits/PictureReader.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Gestures.h"
#include "platform/ImageView.h"
#include "platform/RotatingImageView.h"
#include "platform/StretchableImageView.h"
#include "platform/Window.h"
#include "services/AppImages.h"

KFChatRoomImageCell::KFChatRoomImageCell(CellStyle style, const QString& reuseIdentifier,
                                         QWidget* parent)
    : KFChatRoomBaseCell(style, reuseIdentifier, parent) {
    createUI();
}

void KFChatRoomImageCell::createUI() {
    // The picture hangs from the content view, not from the bubble, which setData collapses to an
    // empty rect.
    imageView_ = new KFBubbleImageView(contentView());
    imageView_->setObjectName("imageView");
    Gestures::onTap(imageView_, [this] { imagePressGesture(); });
    Gestures::onLongPress(imageView_, [this] { longPressTapGesture(); });
}

void KFChatRoomImageCell::setData(const ChatMessage& message) {
    const int top = layoutSharedParts(message);
    // The bubble itself is not seen here: the picture takes its shape.
    chatBackgroudImage()->setGeometry(QRect());
    const QRect avatar = iconImage()->geometry();
    KFBubbleImageView* picture = imageView_;
    // A reused cell drops the earlier row's load on this view before starting this row's.
    ImageLoader::shared().cancel(imageView_);
    // The viewer opened by a tap starts from the picture shown, once it has arrived.
    tap_.image = QImage();
    const auto keep = boundTo(this, [this](const QImage& image) {
        if (!image.isNull()) tap_.image = image;
    });
    if (isOwnMessage()) {
        imageView_->setGeometry(avatar.x() - 5 - 120, top + 10, 120, 140);
        // The own picture's file is read and decoded off the GUI thread, at the size it is
        // shown at (the viewer reads it whole).
        imageView_->setPixmap(QPixmap());
        const QString path = KFFileManager::fullPath(message.text);
        const QSize shown = imageView_->size() * imageView_->devicePixelRatioF();
        // The key ties a result to both the path and the device pixel size: 120 x 140 at ratio 2
        // gives "shown 240x280 " followed by the path. An empty path passes an empty key instead.
        const QString key =
            QStringLiteral("shown %1x%2 %3").arg(shown.width()).arg(shown.height()).arg(path);
        ImageLoader::shared().loadMade(
            imageView_, path.isEmpty() ? QString() : key,
            [path, shown] { return PictureReader::readCovering(path, shown); },
            boundTo(this, [this](const QImage& image) {
                if (image.isNull()) return;
                imageView_->setPixmap(QPixmap::fromImage(image));
                tap_.image = image;
            }));
        picture->setBubble(AppImages::imageNamed("SenderTextNodeBkg"), 20, 30);
        // The status sits 25 pixels left of the picture, 108 pixels (140 - 32) below its top.
        sendStatus()->setGeometry(imageView_->x() - 25, imageView_->y() + 140 - 32, 20, 20);
    } else {
        imageView_->setGeometry(avatar.x() + avatar.width() + 5, top + 5, 120, 140);
        picture->setBubble(AppImages::imageNamed("ReceiverTextNodeBkg"), 20, 30);
        // Received pictures are fetched in their reduced form, and `keep` stores the arrived image
        // for the viewer.
        ImageLoader::shared().setImage(imageView_, QUrl(message.text + kThumbnailSuffix), {}, keep);
    }
    tap_.picName = message.text;
    tap_.picType = message.direction;
    KFChatRoomBaseCell::setData(message);
}

void KFChatRoomImageCell::imagePressGesture() {
    Window* window = Application::shared().keyWindow();
    ViewController* root = window ? window->rootViewController() : nullptr;
    // Without a key window or a root view controller the tap opens nothing.
    if (!root) return;
    auto* viewer = new ShowPicViewController();
    viewer->setPicName(tap_.picName);
    viewer->setPicType(tap_.picType);
    viewer->setImage(tap_.image);
    root->presentViewController(viewer, true);
}

void KFChatRoomImageCell::longPressTapGesture() {
    // The menu is placed by the picture's geometry in content-view coordinates.
    showMenu({{"删除", [this] { removeMenu(); }}}, imageView_->geometry());
}
