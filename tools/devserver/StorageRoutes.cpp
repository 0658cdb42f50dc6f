// Object storage of the dev back end: PUTs under "/storage/<bucket>/<key>" into the
// configured bucket, signed (Signature Version 4) with the configured key, are kept in
// <data>/storage/<bucket>/<key>, and the images of that bucket are served under
// "/images/<key>", the image base URL of the app's default settings. The key comes from
// VANTIRO_STORAGE_KEY_ID and VANTIRO_STORAGE_SECRET; without them every PUT is refused.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimeZone>

#include "DevRoutes.h"
#include "backend/FileStore.h"
#include "kits/SignatureV4.h"

namespace {
// Where the objects lie in the data folder.
const QString kStorageFolder = QStringLiteral("storage/");
constexpr qint64 kMaxObjectSize = 32LL * 1024 * 1024;
// How far the signing time of a request may lie from the server's clock.
constexpr qint64 kMaxClockSkewSeconds = 15 * 60;

struct StorageAccount {
    QString bucket;
    QString keyId;
    QString secret;
    QString region;
};

backend::Response s3Error(int status, const QByteArray& code) {
    return backend::Response::bytes(
        "<?xml version=\"1.0\"?><Error><Code>" + code + "</Code></Error>", "application/xml",
        status);
}

// The file of bucket/key in the data folder ("storage/<bucket>/<key>"), or an empty text when
// a part of the name could leave its folder (empty, ".", "..", a backslash or NUL).
QString objectName(const QString& bucketAndKey) {
    const QStringList parts = bucketAndKey.split('/');
    if (parts.size() < 2) return QString();
    for (const QString& part : parts)
        if (part.isEmpty() || part == "." || part == ".." || part.contains('\\') ||
            part.contains(QChar(0)))
            return QString();
    const QString name = QDir::cleanPath(kStorageFolder + parts.join('/'));
    return name.startsWith(kStorageFolder) ? name : QString();
}

// Whether the request carries a Signature Version 4 of the account's key over its method,
// path, signed headers and body, made within the allowed clock skew.
bool signedByAccount(const StorageAccount& account, const backend::Request& request) {
    if (account.keyId.isEmpty() || account.secret.isEmpty()) return false;
    static const QRegularExpression form(
        QStringLiteral("^AWS4-HMAC-SHA256 Credential=([^/]+)/(\\d{8})/([^/]+)/s3/aws4_request, ?"
                       "SignedHeaders=([a-z0-9;-]+), ?Signature=([0-9a-f]{64})$"));
    const auto match = form.match(QString::fromUtf8(request.header("Authorization")));
    if (!match.hasMatch() || match.captured(1) != account.keyId ||
        match.captured(3) != account.region)
        return false;
    QDateTime time = QDateTime::fromString(QString::fromLatin1(request.header("x-amz-date")),
                                           QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (!time.isValid()) return false;
    time.setTimeZone(QTimeZone::utc());
    if (time.toString(QStringLiteral("yyyyMMdd")) != match.captured(2) ||
        std::abs(time.secsTo(QDateTime::currentDateTimeUtc())) > kMaxClockSkewSeconds)
        return false;
    const QByteArray bodyHash = SignatureV4::payloadHash(request.body);
    if (request.header("x-amz-content-sha256") != bodyHash) return false;
    const QStringList signedNames = match.captured(4).split(';');
    for (const char* required : {"host", "x-amz-content-sha256", "x-amz-date"})
        if (!signedNames.contains(QLatin1String(required))) return false;
    SignatureV4::Request toCheck{
        request.method.toUtf8(), SignatureV4::encodePath(request.path), QByteArray(), {}, bodyHash};
    for (const QString& name : signedNames)
        for (const auto& [headerName, value] : request.headers)
            if (headerName.compare(name.toUtf8(), Qt::CaseInsensitive) == 0)
                toCheck.headers.append({headerName, value});
    const SignatureV4 signer(account.keyId, account.secret, account.region);
    return signer.signature(toCheck, time) == match.captured(5).toLatin1();
}

backend::Response putObject(const backend::FileStore& files, const StorageAccount& account,
                            const backend::Request& request) {
    if (request.method != "PUT") return s3Error(405, "MethodNotAllowed");
    if (request.body.size() > kMaxObjectSize) return s3Error(413, "EntityTooLarge");
    if (!signedByAccount(account, request)) return s3Error(403, "SignatureDoesNotMatch");
    const QString bucketAndKey = request.path.mid(QStringLiteral("/storage/").size());
    if (bucketAndKey.section('/', 0, 0) != account.bucket) return s3Error(403, "AccessDenied");
    const QString name = objectName(bucketAndKey);
    if (name.isEmpty()) return s3Error(400, "InvalidObjectName");
    if (!files.write(name, request.body)) return s3Error(500, "InternalError");
    return backend::Response::bytes(QByteArray(), QByteArray());
}

backend::Response getImage(const backend::FileStore& files, const QString& bucket,
                           const backend::Request& request) {
    if (request.method != "GET" && request.method != "HEAD")
        return s3Error(405, "MethodNotAllowed");
    const QString name =
        objectName(bucket + '/' + request.path.mid(QStringLiteral("/images/").size()));
    if (name.isEmpty() || !QFileInfo(files.pathOf(name)).isFile())
        return backend::Response::notFound();
    const backend::FileStore::Contents object = files.read(name);
    if (object.found != backend::FileStore::Found::Read) return backend::Response::notFound();
    const QString type =
        QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    return backend::Response::bytes(object.bytes, type.toUtf8());
}
}  // namespace

DEV_ROUTES(storageRoutes) {
    const backend::FileStore files(ctx.dataDir);
    const StorageAccount account{qEnvironmentVariable("VANTIRO_STORAGE_BUCKET", "tk-image"),
                                 qEnvironmentVariable("VANTIRO_STORAGE_KEY_ID"),
                                 qEnvironmentVariable("VANTIRO_STORAGE_SECRET"),
                                 qEnvironmentVariable("VANTIRO_STORAGE_REGION", "us-east-1")};
    const QString bucket = account.bucket;
    ctx.server.route("/storage/*", [files, account](const backend::Request& request) {
        return putObject(files, account, request);
    });
    ctx.server.route("/images/*", [files, bucket](const backend::Request& request) {
        return getImage(files, bucket, request);
    });
}
