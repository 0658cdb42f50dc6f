#include "platform/ReplyBounds.h"

#include <QNetworkReply>
#include <QTimer>

namespace ReplyBounds {
void apply(QNetworkReply* reply, qint64 maxBytes, int overallMs) {
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool known = false;
        const qint64 declared =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > maxBytes) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64) {
                         if (received > maxBytes) reply->abort();
                     });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning()) reply->abort();
    });
    deadline->start(overallMs);
}
}  // namespace ReplyBounds
