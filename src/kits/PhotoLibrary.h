#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The device's photo library: the pictures and videos of the album folder (PhotoAlbum),
// each with its file name and creation date (the file's birth time, else its modification
// time).
class PhotoLibrary {
public:
    enum class MediaType { Image, Video };

    struct Asset {
        QString path;
        QString fileName;
        MediaType mediaType = MediaType::Image;
        QDateTime creationDate;
        qint64 size = 0;
    };

    // Files larger than this are not handed out.
    static constexpr qint64 kMaxAssetBytes = 512LL * 1024 * 1024;

    // The assets of one type, oldest first.
    static QList<Asset> fetchAssets(MediaType type);
    // A thumbnail of `size` pixels filling the square (aspect fill): the picture itself, or
    // for a video a drawn placeholder.
    static QImage thumbnail(const Asset& asset, const QSize& size);
    // The thumbnail of the picture file: cut to fill `size` pixels and decoded at that size.
    static QImage pictureThumbnail(const QString& path, const QSize& size);
    // The thumbnail that `view` shows at `size` points, made on a worker of the image loader
    // at that size in the window's pixels (its device pixel ratio set) and kept in the
    // loader's memory cache; `done` runs on the GUI thread while `view` lives, unless it
    // asked for another since or the loader's load of it was cancelled.
    static void loadThumbnail(QWidget* view, const QString& path, const QSize& size,
                              const std::function<void(const QImage&)>& done);
    // A video's thumbnail from a frame that Qt Multimedia decodes, filling `size`; it comes
    // later, while `context` lives, and is a null image when no frame could be had.
    static void videoFrame(const Asset& asset, const QSize& size, QObject* context,
                           const std::function<void(const QImage&)>& done);
    // The asset's bytes, or nothing when its file cannot be read or is too large.
    static std::optional<QByteArray> data(const Asset& asset);
};
