/*
 * Adds size and time limits to a QNetworkReply through connections and a timer owned by the reply.
 * A length overrun sets a property on the reply before aborting it, and tooLarge reads that
 * property to tell the two kinds of abort apart.
 */
#include "platform/ReplyBounds.h"

#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace {
constexpr const char* kTooLargeProperty = "vantiroTooLarge";

void cutForLength(QNetworkReply* reply) {
    reply->setProperty(kTooLargeProperty, true);
    reply->abort();
}
}  // namespace

namespace ReplyBounds {
void limitSize(QNetworkReply* reply, qint64 maxBytes) {
    // When the head arrives, a declared Content-Length above maxBytes aborts before any body. A
    // missing or unreadable length leaves the check to downloadProgress.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool known = false;
        const qint64 declared =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > maxBytes) cutForLength(reply);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64) {
                         // received counts all bytes so far, so a body with no declared length is
                         // cut as soon as it passes maxBytes.
                         if (received > maxBytes) cutForLength(reply);
                     });
}

void limitDuration(QNetworkReply* reply, int overallMs) {
    // The timer is the reply's child and goes with it. It aborts only a reply that is still
    // running.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning()) reply->abort();
    });
    deadline->start(overallMs);
    // A request's body may take its time to go out on a slow network: each part of it that
    // goes starts the time again, and the answer's time counts from the last.
    auto sentBefore = std::make_shared<qint64>(0);
    QObject::connect(reply, &QNetworkReply::uploadProgress, deadline,
                     [deadline, overallMs, sentBefore](qint64 sent, qint64) {
                         // Only progress that has sent more bytes restarts the deadline; repeated
                         // reports of the same count do not.
                         if (sent <= *sentBefore) return;
                         *sentBefore = sent;
                         deadline->start(overallMs);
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
