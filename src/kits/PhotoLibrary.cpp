/*
 * Lists the album folder's files as image or video assets, oldest first by birth time or else
 * modification time, and makes thumbnails for them. Pictures are decoded already cut and scaled by
 * PictureReader. Videos get either a drawn play-triangle placeholder or a decoded frame filled to
 * the size. loadThumbnail hands the decode to the shared ImageLoader under a cache key, and data
 * reads a whole file within a size cap.
 */
#include "kits/PhotoLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "kits/ImageLoader.h"
#include "kits/PhotoAlbum.h"
#include "kits/PictureReader.h"
#include "platform/VideoFrameReader.h"

namespace {
// A video is recognised only by its lower-cased suffix being on this list; any other file must
// pass PictureReader to count as an image.
const QStringList kVideoExtensions = {"mp4", "mov", "m4v", "avi", "mkv", "3gp", "wmv", "rmvb"};

QDateTime creationDate(const QFileInfo& info) {
    return info.birthTime().isValid() ? info.birthTime() : info.lastModified();
}

QImage filled(const QImage& picture, const QSize& size) {
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Example: a 400x300 frame for 100x100 expands to about 133x100, and the copy starts at x=16,
    // keeping the centre.
    return scaled.copy(QRect(
        QPoint((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2), size));
}

QImage videoPlaceholder(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor("#3A3A3A"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The triangle spans a third of the shorter edge; for 90x60 that is 20 pixels, centred at
    // (45,30).
    const qreal s = qMin(size.width(), size.height()) / 3.0;
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const QPointF triangle[] = {c + QPointF(-s / 2, -s / 2), c + QPointF(-s / 2, s / 2),
                                c + QPointF(s / 2, 0)};
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(triangle, 3);
    return image;
}
}  // namespace

QList<PhotoLibrary::Asset> PhotoLibrary::fetchAssets(MediaType type) {
    QList<Asset> assets;
    const QFileInfoList files =
        QDir(PhotoAlbum::path()).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Readable);
    for (const QFileInfo& info : files) {
        const bool video = kVideoExtensions.contains(info.suffix().toLower());
        // For Video, any file without a video suffix is skipped; for Image, videos and files that
        // PictureReader rejects are skipped.
        if (type == MediaType::Video ? !video
                                     : (video || !PictureReader::isPicture(info.filePath())))
            continue;
        assets.append({info.filePath(), info.fileName(), type, creationDate(info), info.size()});
    }
    // The stable sort keeps directory order among files with equal dates.
    std::stable_sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) {
        return a.creationDate < b.creationDate;
    });
    return assets;
}

QImage PhotoLibrary::thumbnail(const Asset& asset, const QSize& size) {
    if (asset.mediaType == MediaType::Video) return videoPlaceholder(size);
    return pictureThumbnail(asset.path, size);
}

QImage PhotoLibrary::pictureThumbnail(const QString& path, const QSize& size) {
    return PictureReader::readFilling(path, size);
}

void PhotoLibrary::loadThumbnail(QWidget* view, const QString& path, const QSize& size,
                                 const std::function<void(const QImage&)>& done) {
    // Decoded at the size the view shows it in the window's pixels, so that it is drawn
    // without scaling.
    const qreal ratio = view->devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    // The key holds the pixel size, the ratio and the path, so the same file at another size or
    // screen ratio is cached separately.
    const QString key = QStringLiteral("thumbnail %1x%2 @%3 %4")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio)
                            .arg(path);
    ImageLoader::shared().loadMade(
        view, key,
        [path, pixels, ratio] {
            QImage thumbnail = pictureThumbnail(path, pixels);
            thumbnail.setDevicePixelRatio(ratio);
            return thumbnail;
        },
        done);
}

void PhotoLibrary::videoFrame(const Asset& asset, const QSize& size, QObject* context,
                              const std::function<void(const QImage&)>& done) {
    VideoFrameReader::firstFrame(asset.path, context, [size, done](const QImage& frame) {
        done(frame.isNull() ? QImage() : filled(frame, size));
    });
}

std::optional<QByteArray> PhotoLibrary::data(const Asset& asset) {
    QFile file(asset.path);
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxAssetBytes) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) return std::nullopt;
    return bytes;
}
