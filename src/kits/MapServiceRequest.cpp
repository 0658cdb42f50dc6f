/*
 * Sends one GET at a time to the map service through a bounded network manager and turns the reply
 * into an error code and the answer's "result". A transport failure, or an HTTP status outside
 * 200–299, gives NetworkError; otherwise readAnswer judges the JSON body.
 */
#include "kits/MapServiceRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>
#include <QUrlQuery>

#include "platform/BoundedNetwork.h"
#include "platform/Settings.h"

namespace {
constexpr int kMapTimeoutMs = 10000;

// The error code of the service's answer; its "result" into `result` when there is one.
int readAnswer(const QByteArray& body, QJsonValue& result) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that is not a JSON object, or whose "status" is not a number, is BadAnswer; `result`
    // is written only on success.
    if (!document.isObject()) return MapServiceRequest::BadAnswer;
    const QJsonObject answer = document.object();
    const QJsonValue status = answer.value("status");
    if (!status.isDouble()) return MapServiceRequest::BadAnswer;
    if (status.toDouble() != 0) return MapServiceRequest::ResultNotFound;
    result = answer.value("result");
    return MapServiceRequest::NoError;
}
}  // namespace

MapServiceRequest::MapServiceRequest(QObject* parent)
    : QObject(parent),
      network_(
          new BoundedNetworkAccessManager(BoundedNetworkAccessManager::kMaxAnswerBytes, this)) {}

bool MapServiceRequest::get(const QString& path, const QUrlQuery& query, Answer answer) {
    // reply_ is cleared in finished, and as a QPointer it also turns null if the reply object is
    // destroyed; either way the request is free again.
    if (reply_) return false;
    QUrl url(Settings::mapBaseUrl() + path);
    url.setQuery(query);
    QNetworkRequest request(url);
    // A transfer that stalls for 10 s is aborted and finishes with an error, which leads to
    // NetworkError.
    request.setTransferTimeout(kMapTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, answer = std::move(answer)] { finished(reply, answer); });
    return true;
}

void MapServiceRequest::finished(QNetworkReply* reply, const Answer& answer) {
    reply->deleteLater();
    // Cleared before `answer` runs, so the answer can start the next get; deleteLater keeps the
    // reply readable for the rest of this call.
    reply_ = nullptr;
    QJsonValue result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const int error = reply->error() != QNetworkReply::NoError || status < 200 || status > 299
                          ? NetworkError
                          : readAnswer(reply->readAll(), result);
    answer(error, result);
}
