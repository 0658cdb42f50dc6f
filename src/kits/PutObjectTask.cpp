/*
 * Uploads one object body with a signed HTTP PUT and reports the outcome once, through the
 * completion and then the finished signal. start first checks that the key's encoded path survives
 * URL normalization unchanged. It then arms the whole-transfer timer and calls attempt, which
 * sends a freshly signed request and restarts the stall timer on every sign of progress.
 * attemptFinished either finishes on a 2xx answer, schedules a retry with a doubling delay through
 * retryTimer_, or finishes with an error. finish is the single exit: guarded by done_, it stops
 * every timer, aborts any live reply and hands over the completion at most once.
 */
#include "kits/PutObjectTask.h"

#include <QDateTime>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include "kits/SignatureV4.h"

namespace {
QString objectUrl(const QString& endpoint, const QString& bucket, const QString& key) {
    QString base = endpoint;
    if (!base.endsWith('/')) base += '/';
    return base + bucket + '/' + key;
}

// The Host value that is signed: the encoded host, plus ":port" only when the URL names a port,
// e.g. "h:9000", or just "h" when there is none.
QByteArray hostHeader(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (url.port() != -1) host += ':' + QByteArray::number(url.port());
    return host;
}

// A dropped connection or a server's own error may pass; a time-out (the network's
// deadline) is not tried again: the body would only go the same slow way once more.
bool mayPassOnRetry(QNetworkReply::NetworkError error, int status) {
    // Any 5xx answer may be retried, and any other HTTP status may not; status 0 means no HTTP
    // answer arrived, and only then does the network error decide.
    if (status >= 500) return true;
    if (status != 0) return false;
    // NoError with no status, a cancelled reply and a time-out are never retried.
    return error != QNetworkReply::NoError && error != QNetworkReply::OperationCanceledError &&
           error != QNetworkReply::TimeoutError;
}
}  // namespace

PutObjectTask::PutObjectTask(QNetworkAccessManager* manager,
                             const ObjectStorageClient::Configuration& config,
                             ObjectStorageClient::PutObjectRequest request,
                             ObjectStorageClient::Completion completion, QObject* parent)
    : QObject(parent),
      manager_(manager),
      config_(config),
      request_(std::move(request)),
      completion_(std::move(completion)) {
    // Each timer fires once per start: resourceTimer_ bounds the whole transfer across retries and
    // their delays, stallTimer_ is restarted by progress, and retryTimer_ launches the next
    // attempt.
    resourceTimer_.setSingleShot(true);
    stallTimer_.setSingleShot(true);
    retryTimer_.setSingleShot(true);
    // Both time-outs report status 0. finish disconnects the reply before aborting it, so
    // attemptFinished does not run for the aborted reply.
    connect(&resourceTimer_, &QTimer::timeout, this, [this] {
        finish(ObjectStorageClient::Error{0, QStringLiteral("transfer timed out")});
    });
    connect(&stallTimer_, &QTimer::timeout, this, [this] {
        finish(ObjectStorageClient::Error{0, QStringLiteral("transfer made no progress")});
    });
    connect(&retryTimer_, &QTimer::timeout, this, &PutObjectTask::attempt);
}

// The reply is disconnected before the abort so that its finished signal cannot reach
// attemptFinished on an object being destroyed; the completion is not called from here.
PutObjectTask::~PutObjectTask() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void PutObjectTask::start() {
    const QUrl url = objectAddress();
    const QByteArray wire = url.path(QUrl::FullyEncoded).toLatin1();
    // A key whose "." or ".." segments the address would fold away, or whose escapes it
    // would read otherwise, names another object than the one asked for: it is not sent.
    if (wire != objectPath() ||
        url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded).toLatin1() != wire) {
        // The refusal is reported on a later pass of the event loop, so the completion never runs
        // inside start's caller; no timer is armed in this case.
        QTimer::singleShot(0, this, [this] {
            finish(ObjectStorageClient::Error{0, QStringLiteral("object key leaves its bucket")});
        });
        return;
    }
    // Started once, before the first attempt, so the limit spans every retry and the waits between
    // them.
    resourceTimer_.start(std::chrono::milliseconds(config_.timeoutIntervalForResourceMs));
    attempt();
}

QByteArray PutObjectTask::objectPath() const {
    // The key's own "/" separate folders; everything else that may not stand in a path is
    // escaped.
    const QUrl bucket(objectUrl(config_.endpoint, request_.bucketName, QString()));
    return SignatureV4::encodePath(bucket.path() + request_.objectKey);
}

QUrl PutObjectTask::objectAddress() const {
    QUrl url(objectUrl(config_.endpoint, request_.bucketName, QString()));
    // StrictMode takes the encoded bytes as given, which is what lets start compare the URL's
    // fully encoded path with objectPath.
    url.setPath(QString::fromLatin1(objectPath()), QUrl::StrictMode);
    return url;
}

// Called for every attempt, so each retry carries a fresh x-amz-date and signature.
QNetworkRequest PutObjectTask::signedRequest() const {
    // The path is signed exactly as it goes on the wire.
    const QUrl url = objectAddress();
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();

    QString contentType = request_.contentType;
    // With no content type given, it is guessed from the key's extension alone; an unknown
    // extension gets the database's default type.
    if (contentType.isEmpty())
        contentType = QMimeDatabase()
                          .mimeTypeForFile(request_.objectKey, QMimeDatabase::MatchExtension)
                          .name();

    // The same instant feeds both the x-amz-date header and the signing scope, so the two always
    // agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SignatureV4::Headers headers{
        {"host", hostHeader(url)},
        {"content-type", contentType.toUtf8()},
        {"x-amz-content-sha256", SignatureV4::payloadHash(request_.uploadingData)},
        {"x-amz-date", SignatureV4::amzDate(now)},
    };
    const std::pair<const char*, const QString*> optional[] = {
        {"content-md5", &request_.contentMd5},
        {"content-encoding", &request_.contentEncoding},
        {"content-disposition", &request_.contentDisposition}};
    // An optional header is signed, and sent, only when it is non-empty, so the set of signed
    // headers matches the set sent.
    for (const auto& [name, value] : optional)
        if (!value->isEmpty()) headers.append({name, value->toUtf8()});

    const SignatureV4 signer(config_.accessKeyId, config_.accessKeySecret, config_.region);
    // Object puts have no query, so the canonical query stays empty.
    const SignatureV4::Request toSign{"PUT", path, QByteArray(), headers,
                                      SignatureV4::payloadHash(request_.uploadingData)};

    QNetworkRequest network(url);
    // Host is signed but not set here: the network layer derives it from the URL.
    for (const auto& [name, value] : headers)
        if (name != "host") network.setRawHeader(name, value);
    network.setRawHeader("Authorization", signer.authorization(toSign, now));
    return network;
}

void PutObjectTask::attempt() {
    // Guards a retry that arrives after the transfer has already finished.
    if (done_) return;
    // reply_ is a QPointer and becomes null if the reply is deleted elsewhere, which
    // attemptFinished checks.
    reply_ = manager_->put(signedRequest(), request_.uploadingData);
    // Each part of the body that goes out, and of the answer that comes in, keeps the
    // transfer alive; a silence as long as the request's time-out ends it.
    const auto progressed = [this] { stallTimer_.start(config_.timeoutIntervalForRequestMs); };
    // Armed before any progress, so a connection that never moves a byte also ends after the
    // request's time-out.
    progressed();
    connect(reply_, &QNetworkReply::uploadProgress, this,
            [this, progressed](qint64 sent, qint64 total) {
                progressed();
                // The progress callback is told only when the total is known, i.e. greater than 0.
                if (request_.uploadProgress && total > 0) request_.uploadProgress(sent, total);
            });
    connect(reply_, &QNetworkReply::metaDataChanged, this, progressed);
    connect(reply_, &QNetworkReply::downloadProgress, this, progressed);
    connect(reply_, &QNetworkReply::finished, this, &PutObjectTask::attemptFinished);
}

void PutObjectTask::attemptFinished() {
    // reply_ is cleared before anything else so that a finish called below does not abort a reply
    // that has already completed.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    stallTimer_.stop();
    if (!reply || done_) return;
    reply->deleteLater();
    // 0 when no HTTP answer arrived.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
        finish(std::nullopt);
        return;
    }
    if (mayPassOnRetry(reply->error(), status) && retries_ < config_.maxRetryCount) {
        // The delay doubles, because the shift uses the count before the increment: with
        // retryDelayMs 500 the waits are 500, 1000, 2000 ms. The stall timer is off during the
        // wait, while the resource timer keeps running.
        retryTimer_.start(config_.retryDelayMs << retries_);
        ++retries_;
        return;
    }
    // With an HTTP status, the message is the status and the first 512 bytes of the answer's body;
    // without one, it is the network layer's error text.
    const QString message = status != 0 ? QStringLiteral("HTTP %1: %2")
                                              .arg(status)
                                              .arg(QString::fromUtf8(reply->readAll().left(512)))
                                        : reply->errorString();
    finish(ObjectStorageClient::Error{status, message});
}

void PutObjectTask::finish(const std::optional<ObjectStorageClient::Error>& error) {
    if (done_) return;
    // Set first so that any re-entry, whether from the completion or from a timer, returns at the
    // top.
    done_ = true;
    resourceTimer_.stop();
    stallTimer_.stop();
    retryTimer_.stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    // The completion is moved out before it is called, so it runs at most once even if it
    // re-enters; finished is emitted after it.
    if (auto completion = std::exchange(completion_, {})) completion(error);
    emit finished();
}
