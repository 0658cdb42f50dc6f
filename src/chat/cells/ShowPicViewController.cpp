/*
 * Shows one chat picture full-screen and saves it to the photo album on request. viewDidLoad picks
 * the source by picType_: a local file under Documents is decoded on a worker, while a remote one
 * goes through ImageLoader with the cell's image as placeholder. A tap closes the screen. A long
 * press opens an alert whose confirm leads to alertViewClickedButtonAtIndex, which reads the local
 * file or downloads the remote one. Both saves run with the application as context, so they finish
 * after the viewer is gone.
 */
#include "chat/cells/ShowPicViewController.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkReply>
#include <QPixmap>

#include "chat/files/KFFileManager.h"
#include "kits/ImageLoader.h"
#include "kits/PhotoAlbum.h"
#include "kits/PictureReader.h"
#include "platform/AlertController.h"
#include "platform/BoundTo.h"
#include "platform/BoundedNetwork.h"
#include "platform/FitImageView.h"
#include "platform/Gestures.h"
#include "platform/LogCategories.h"
#include "platform/RunOnWorker.h"
#include "platform/Screen.h"

namespace {
constexpr int kSaveTimeoutMs = 30000;

// Reads only the header size before decoding, so an oversized picture is refused without
// allocating its pixels; an unreadable header gives an invalid size and a null image.
QImage decoded(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The product is taken in 64 bits: 50000 × 50000 is 2.5e9, past the int range, and would wrap.
    if (!size.isValid() || qint64(size.width()) * size.height() > PictureReader::kMaxPixels)
        return {};
    return reader.read();
}
}  // namespace

QString ShowPicViewController::localPath() const {
    return KFFileManager::fullPath(picName_);
}

void ShowPicViewController::viewDidLoad() {
    view()->setStyleSheet("background: black;");
    bigImageView_ = new FitImageView(view());
    bigImageView_->setObjectName("bigImageView");
    bigImageView_->setGeometry(Screen::bounds());
    if (isLocal()) {
        // The picture is decoded aside; the black screen shows at once.
        const QString path = localPath();
        FitImageView* view = bigImageView_;
        // An empty path means the name led outside Documents; the screen then stays black.
        if (!path.isEmpty())
            runOnWorker(
                view, [path] { return PictureReader::read(path); },
                [view](QImage picture) {
                    view->setPixmap(QPixmap::fromImage(std::move(picture)));
                });
    } else {
        // The cell's image shows until the download replaces it.
        ImageLoader::shared().setImage(bigImageView_, QUrl(picName_), QPixmap::fromImage(image_));
    }
    Gestures::onTap(bigImageView_, [this] { tapAction(); });
    Gestures::onLongPress(bigImageView_, [this] { longPressAction(); });
    bigImageView_->show();
}

void ShowPicViewController::tapAction() {
    dismissViewController(true);
}

void ShowPicViewController::longPressAction() {
    auto* alert = new AlertController("提示", "保存图片");
    auto clicked =
        boundTo(this, [this](int index, const QString&) { alertViewClickedButtonAtIndex(index); });
    alert->addAction("取消", AlertController::ActionStyle::Cancel, clicked);
    alert->addAction("确定", AlertController::ActionStyle::Default, clicked);
    alert->show();
}

void ShowPicViewController::alertViewClickedButtonAtIndex(int index) {
    // Only index 1 saves; any other button just closes the alert.
    if (index != 1) return;
    if (!isLocal()) {
        saveRemotePicture();
        return;
    }
    // Read aside; the save outlives the screen.
    const QString path = localPath();
    // The application object is the context, so the read and the save go on after this screen
    // closes.
    runOnWorker(
        QCoreApplication::instance(),
        [path] { return path.isEmpty() ? QImage() : PictureReader::read(path); },
        [](const QImage& picture) {
            if (picture.isNull()) {
                qCInfo(lcChat) << "nothing to save";
                return;
            }
            PhotoAlbum::writeImage(picture, QCoreApplication::instance(), {});
        });
}

void ShowPicViewController::saveRemotePicture() const {
    const QUrl url(picName_);
    // Any other scheme, such as file or an empty one, is refused before a request is made.
    if (url.scheme() != "http" && url.scheme() != "https") {
        qCInfo(lcChat) << "picture address is not http or https";
        return;
    }
    // The download outlives the screen: it still saves when the viewer has been closed.
    auto* manager = new BoundedNetworkAccessManager(BoundedNetworkAccessManager::kMaxPictureBytes,
                                                    QCoreApplication::instance());
    // A picture may be served from elsewhere (a few redirects).
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(url);
    // Aborts the download once no data has come for 30 seconds, not after 30 seconds in all.
    request.setTransferTimeout(kSaveTimeoutMs);
    QNetworkReply* reply = manager->get(request);
    // The slot runs with the manager as context; the reply and the manager are both released here
    // whatever the outcome, so each save frees its own manager.
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager] {
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QImage picture = ok ? decoded(reply->readAll()) : QImage();
        reply->deleteLater();
        manager->deleteLater();
        if (picture.isNull()) {
            qCInfo(lcChat) << "downloaded picture not saved";
            return;
        }
        PhotoAlbum::writeImage(picture, QCoreApplication::instance(), {});
    });
}
