/*
 * Builds every request of the bounded manager. Its redirect limit is capped first, then
 * ReplyBounds puts the body bound and the deadline on the reply it makes. A test deadline, kept in
 * a function-local static, overrides each manager's own deadline while it is above zero.
 */
#include "platform/BoundedNetwork.h"

#include <QNetworkReply>
#include <algorithm>

#include "platform/ReplyBounds.h"
#include "platform/Singletons.h"

namespace {
int& deadlineForTesting() {
    static int value = 0;
    return value;
}
void resetDeadline() {
    deadlineForTesting() = 0;
}
}  // namespace

BoundedNetworkAccessManager::BoundedNetworkAccessManager(qint64 maxBodyBytes, QObject* parent,
                                                         int deadlineMs)
    : QNetworkAccessManager(parent), maxBodyBytes_(maxBodyBytes), deadlineMs_(deadlineMs) {
    // A redirect would send the request, and its body, again and again (Qt follows fifty).
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void BoundedNetworkAccessManager::setDeadlineForTesting(int milliseconds) {
    Singletons::registerReset(resetDeadline);
    deadlineForTesting() = milliseconds;
}

QNetworkReply* BoundedNetworkAccessManager::createRequest(Operation operation,
                                                          const QNetworkRequest& request,
                                                          QIODevice* outgoingData) {
    QNetworkRequest bounded(request);
    // A request allowing more than kMaxRedirects gets kMaxRedirects, and one allowing fewer keeps
    // its count: 3 stays 3, and Qt's 50 becomes 5.
    bounded.setMaximumRedirectsAllowed(std::min(request.maximumRedirectsAllowed(), kMaxRedirects));
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, bounded, outgoingData);
    // Zero means no test deadline, so each manager's deadlineMs_ applies; the reset registered in
    // setDeadlineForTesting brings it back to zero.
    const int deadline = deadlineForTesting() > 0 ? deadlineForTesting() : deadlineMs_;
    ReplyBounds::apply(reply, maxBodyBytes_, deadline);
    return reply;
}
