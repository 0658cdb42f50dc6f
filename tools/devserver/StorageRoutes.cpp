// Object storage of the dev back end: signed PUTs under "/storage/<bucket>/<key>" are kept
// in <data>/storage/<bucket>/<key>, and the images of the app's bucket are served under
// "/images/<key>", the image base URL of the app's default settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>

#include "DevRoutes.h"

namespace {
constexpr qint64 kMaxObjectSize = 32LL * 1024 * 1024;

backend::Response s3Error(int status, const QByteArray& code) {
    return backend::Response::bytes(
        "<?xml version=\"1.0\"?><Error><Code>" + code + "</Code></Error>", "application/xml",
        status);
}

// The file of bucket/key under `root`, or an empty text when a part of the name could
// leave its folder (empty, ".", "..", a backslash or NUL).
QString objectPath(const QString& root, const QString& bucketAndKey) {
    const QStringList parts = bucketAndKey.split('/');
    if (parts.size() < 2) return QString();
    for (const QString& part : parts)
        if (part.isEmpty() || part == "." || part == ".." || part.contains('\\') ||
            part.contains(QChar(0)))
            return QString();
    const QString path = QDir::cleanPath(root + '/' + parts.join('/'));
    return path.startsWith(QDir::cleanPath(root) + '/') ? path : QString();
}

backend::Response putObject(const QString& root, const backend::Request& request) {
    if (request.method != "PUT") return s3Error(405, "MethodNotAllowed");
    if (request.header("Authorization").isEmpty()) return s3Error(403, "AccessDenied");
    if (request.body.size() > kMaxObjectSize) return s3Error(413, "EntityTooLarge");
    const QString path = objectPath(root, request.path.mid(QStringLiteral("/storage/").size()));
    if (path.isEmpty()) return s3Error(400, "InvalidObjectName");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(request.body) != request.body.size() ||
        !file.commit())
        return s3Error(500, "InternalError");
    return backend::Response::bytes(QByteArray(), QByteArray());
}

backend::Response getImage(const QString& root, const QString& bucket,
                           const backend::Request& request) {
    if (request.method != "GET" && request.method != "HEAD")
        return s3Error(405, "MethodNotAllowed");
    const QString path =
        objectPath(root, bucket + '/' + request.path.mid(QStringLiteral("/images/").size()));
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return backend::Response::notFound();
    const QString type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    return backend::Response::bytes(file.readAll(), type.toUtf8());
}
}  // namespace

DEV_ROUTES(storageRoutes) {
    const QString root = ctx.dataDir + "/storage";
    const QString bucket = qEnvironmentVariable("VANTIRO_STORAGE_BUCKET", "tk-image");
    ctx.server.route("/storage/*",
                     [root](const backend::Request& request) { return putObject(root, request); });
    ctx.server.route("/images/*", [root, bucket](const backend::Request& request) {
        return getImage(root, bucket, request);
    });
}
