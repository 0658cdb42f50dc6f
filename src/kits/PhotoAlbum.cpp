/*
 * Keeps the album's authorisation status and an optional test writer in one shared state, and
 * writes pictures as JPEG files into the album folder. writeImage hands a picture either to the
 * test writer, which calls back directly, or to a thread-pool worker. The worker encodes the
 * picture and posts the result to the application object's thread. There the completion runs only
 * if its context object still exists.
 */
#include "kits/PhotoAlbum.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <QUuid>

#include "kits/PictureReader.h"
#include "platform/Home.h"
#include "platform/SingleInstance.h"

namespace {
struct AlbumState {
    PhotoAlbum::AuthorizationStatus status = PhotoAlbum::AuthorizationStatus::Authorized;
    PhotoAlbum::Writer writer;
};
AlbumState& albumState() {
    return *SingleInstance<AlbumState>::get([] { return new AlbumState(); });
}

// Encodes the picture into a new file of the folder; false when that fails.
bool writeInto(const QString& folder, const QImage& image) {
    if (!QDir().mkpath(folder)) return false;
    // The name joins the UTC time, down to the millisecond, with the first eight characters of a
    // fresh UUID. Two writes in the same millisecond therefore still get different files.
    const QString name = QString("IMG_%1_%2.jpg")
                             .arg(QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmsszzz"),
                                  QUuid::createUuid().toString(QUuid::Id128).left(8));
    // QSaveFile only puts the file in place on commit, so a failed encode or a cancelled write
    // leaves no partial picture in the album.
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "JPG", 95)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
}  // namespace

PhotoAlbum::AuthorizationStatus PhotoAlbum::authorizationStatus() {
    return albumState().status;
}

void PhotoAlbum::setAuthorizationStatusForTesting(AuthorizationStatus status) {
    albumState().status = status;
}

QString PhotoAlbum::path() {
    return Home::path() + "/Library/Album";
}

QStringList PhotoAlbum::pictures() {
    QStringList list;
    const QFileInfoList files =
        QDir(path()).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Readable, QDir::Time);
    for (const QFileInfo& info : files)
        if (PictureReader::isPicture(info.filePath())) list.append(info.filePath());
    return list;
}

void PhotoAlbum::writeImage(const QImage& image, QObject* context, const Completion& completion) {
    // The QPointer turns null when the context is destroyed, so the check before each completion
    // call skips callbacks for a context that is gone.
    QPointer<QObject> guard(context);
    auto report = [guard, completion](bool ok) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, completion, ok] {
                if (guard && completion) completion(ok);
            },
            Qt::QueuedConnection);
    };
    if (albumState().writer) {
        albumState().writer(image, [guard, completion](bool ok) {
            if (guard && completion) completion(ok);
        });
        return;
    }
    if (image.isNull()) {
        report(false);
        return;
    }
    const QString folder = path();
    QThreadPool::globalInstance()->start(
        [folder, image, report] { report(writeInto(folder, image)); });
}

void PhotoAlbum::setWriterForTesting(Writer writer) {
    albumState().writer = std::move(writer);
}

void PhotoAlbum::resetForTesting() {
    SingleInstance<AlbumState>::reset();
}
