/*
 * Emulates S3-style object storage on routes of the fake back end. A PUT under /storage/ is
 * checked against a Signature Version 4 computed with the test credentials. It is then stored in a
 * hash by bucket and key, and answered with the MD5 of its body as ETag. A GET under /images/
 * serves objects of the "tk-image" bucket. A fault set by failPuts takes precedence over
 * verification for the given number of puts, and setDelayMs delays only successful answers.
 */
#include "support/FakeStorage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include "kits/SignatureV4.h"
#include "support/FakeBackend.h"

using backend::Request;
using backend::Response;

namespace {
const QString kStoragePrefix = QStringLiteral("/storage/");
const QString kImagesPrefix = QStringLiteral("/images/");

// A newline separates bucket and key, so different pairs do not run together into one id.
QString objectId(const QString& bucket, const QString& key) {
    return bucket + '\n' + key;
}

Response s3Error(int status, const QByteArray& code) {
    return Response::bytes("<?xml version=\"1.0\"?><Error><Code>" + code + "</Code></Error>",
                           "application/xml", status);
}
}  // namespace

FakeStorage::FakeStorage(FakeBackend& backend) : backend_(backend) {
    backend_.route(kStoragePrefix + '*', [this](const Request& r) {
        // Only PUT is accepted under /storage/; any other method gets 405.
        return r.method == "PUT" ? put(r) : s3Error(405, "MethodNotAllowed");
    });
    backend_.route(kImagesPrefix + '*', [this](const Request& r) { return get(r); });
}

void FakeStorage::failPuts(const Response& response, int count) {
    fault_ = response;
    // A count of 0 leaves the fault stored but unused, because put only applies it while
    // faultCount_ is not 0.
    faultCount_ = count;
}

QList<Request> FakeStorage::puts() const {
    QList<Request> list;
    // Reads the back end's full request log, so faulted and rejected puts are listed too.
    for (const Request& r : backend_.requests())
        if (r.method == "PUT" && r.path.startsWith(kStoragePrefix)) list.append(r);
    return list;
}

std::optional<FakeStorage::StoredObject> FakeStorage::object(const QString& bucket,
                                                             const QString& key) const {
    const auto it = objects_.find(objectId(bucket, key));
    if (it == objects_.end()) return std::nullopt;
    return *it;
}

std::pair<QString, QString> FakeStorage::bucketAndKey(const QString& path) {
    const QString rest = path.mid(kStoragePrefix.size());
    const qsizetype slash = rest.indexOf('/');
    // For "/storage/tk-image/a/b.jpg" the rest is "tk-image/a/b.jpg", giving bucket "tk-image" and
    // key "a/b.jpg". With no slash, or a slash at index 0, the key is empty, and put answers such
    // a path with 400.
    if (slash <= 0) return {rest, QString()};
    return {rest.left(slash), rest.mid(slash + 1)};
}

bool FakeStorage::signatureValid(const Request& request) {
    static const QRegularExpression form(
        QStringLiteral("^AWS4-HMAC-SHA256 Credential=([^/]+)/(\\d{8})/([^/]+)/s3/aws4_request, "
                       "SignedHeaders=([a-z0-9;-]+), Signature=([0-9a-f]{64})$"));
    // The header must name the test key id and region, the s3 service, a SignedHeaders list and a
    // 64-digit hex signature.
    const auto match = form.match(QString::fromUtf8(request.header("Authorization")));
    if (!match.hasMatch() || match.captured(1) != kKeyId || match.captured(3) != kRegion)
        return false;
    // The signing time comes from x-amz-date in basic ISO form and is then marked as UTC; a value
    // that does not parse fails the check.
    QDateTime time = QDateTime::fromString(QString::fromLatin1(request.header("x-amz-date")),
                                           QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (!time.isValid()) return false;
    time.setTimeZone(QTimeZone::utc());
    const QByteArray bodyHash = SignatureV4::payloadHash(request.body);
    // The declared payload hash must equal the hash of the body as received.
    if (request.header("x-amz-content-sha256") != bodyHash) return false;

    // The request to sign is rebuilt from the method, the encoded path and the headers listed in
    // SignedHeaders, in that order. A listed header missing from the request fails the check.
    SignatureV4::Request toCheck{
        request.method.toUtf8(), SignatureV4::encodePath(request.path), QByteArray(), {}, bodyHash};
    for (const QString& name : match.captured(4).split(';')) {
        const QByteArray value = request.header(name.toUtf8());
        if (value.isNull()) return false;
        toCheck.headers.append({name.toUtf8(), value});
    }
    const SignatureV4 signer(kKeyId, kSecret, kRegion);
    // The signature is computed again with the same credentials and region and compared byte for
    // byte with the one sent.
    return signer.signature(toCheck, time) == match.captured(5).toLatin1();
}

Response FakeStorage::put(const Request& request) {
    if (fault_ && faultCount_ != 0) {
        // A negative count never counts down, so the fault stays; a positive one counts down to
        // zero.
        if (faultCount_ > 0) --faultCount_;
        return *fault_;
    }
    if (!signatureValid(request)) return s3Error(403, "SignatureDoesNotMatch");
    const auto [bucket, key] = bucketAndKey(request.path);
    if (bucket.isEmpty() || key.isEmpty()) return s3Error(400, "InvalidRequest");
    // A later put to the same bucket and key replaces the earlier object.
    objects_.insert(objectId(bucket, key), StoredObject{bucket, key, request.body, request});
    Response ok = Response::bytes(QByteArray(), QByteArray());
    ok.headers.append(
        {"ETag",
         '"' + QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex() + '"'});
    ok.delayMs = delayMs_;
    return ok;
}

Response FakeStorage::get(const Request& request) const {
    // The key is the path after /images/, looked up in the "tk-image" bucket; an unknown key gets
    // 404.
    const auto stored = object(QStringLiteral("tk-image"), request.path.mid(kImagesPrefix.size()));
    if (!stored) return Response::notFound();
    return Response::bytes(stored->body, "image/jpeg");
}
