#include "platform/ReplyBounds.h"

#include <QNetworkReply>
#include <QTimer>

namespace {
constexpr const char* kTooLargeProperty = "vantiroTooLarge";

void cutForLength(QNetworkReply* reply) {
    reply->setProperty(kTooLargeProperty, true);
    reply->abort();
}
}  // namespace

namespace ReplyBounds {
void limitSize(QNetworkReply* reply, qint64 maxBytes) {
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool known = false;
        const qint64 declared =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > maxBytes) cutForLength(reply);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64) {
                         if (received > maxBytes) cutForLength(reply);
                     });
}

void limitDuration(QNetworkReply* reply, int overallMs) {
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning()) reply->abort();
    });
    deadline->start(overallMs);
    // A request's body may take its time to go out; the answer's time counts from then.
    QObject::connect(reply, &QNetworkReply::uploadProgress, deadline,
                     [deadline, overallMs](qint64 sent, qint64 total) {
                         if (total > 0 && sent == total) deadline->start(overallMs);
                     });
}

void apply(QNetworkReply* reply, qint64 maxBytes, int overallMs) {
    limitSize(reply, maxBytes);
    limitDuration(reply, overallMs);
}

bool tooLarge(const QNetworkReply* reply) {
    return reply && reply->property(kTooLargeProperty).toBool();
}
}  // namespace ReplyBounds
