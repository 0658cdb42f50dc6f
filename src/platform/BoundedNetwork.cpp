#include "platform/BoundedNetwork.h"

#include <QNetworkReply>

#include "platform/ReplyBounds.h"
#include "platform/Singletons.h"

namespace {
int& deadlineForTesting() {
    static int value = 0;
    return value;
}
}  // namespace

BoundedNetworkAccessManager::BoundedNetworkAccessManager(qint64 maxBodyBytes, QObject* parent,
                                                         int deadlineMs)
    : QNetworkAccessManager(parent), maxBodyBytes_(maxBodyBytes), deadlineMs_(deadlineMs) {}

void BoundedNetworkAccessManager::setDeadlineForTesting(int milliseconds) {
    // The reset runs once and is forgotten, so it is registered anew with each change.
    if (deadlineForTesting() == 0) Singletons::registerReset([] { deadlineForTesting() = 0; });
    deadlineForTesting() = milliseconds;
}

QNetworkReply* BoundedNetworkAccessManager::createRequest(Operation operation,
                                                          const QNetworkRequest& request,
                                                          QIODevice* outgoingData) {
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    const int deadline = deadlineForTesting() > 0 ? deadlineForTesting() : deadlineMs_;
    ReplyBounds::apply(reply, maxBodyBytes_, deadline);
    return reply;
}
