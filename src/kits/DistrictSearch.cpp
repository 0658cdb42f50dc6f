#include "kits/DistrictSearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>
#include <QUrlQuery>

#include "platform/BoundedNetwork.h"
#include "platform/Settings.h"

namespace {
constexpr int kTimeoutMs = 10000;

int readAnswer(const QByteArray& body, DistrictResult& result) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return DistrictSearch::BadAnswer;
    const QJsonObject answer = document.object();
    const QJsonValue status = answer.value("status");
    if (!status.isDouble()) return DistrictSearch::BadAnswer;
    if (status.toDouble() != 0) return DistrictSearch::ResultNotFound;
    const QJsonObject place = answer.value("result").toObject();
    const QJsonObject center = place.value("center").toObject();
    result.center.latitude = center.value("lat").toDouble();
    result.center.longitude = center.value("lng").toDouble();
    for (const auto& path : place.value("paths").toArray())
        if (path.isString()) result.paths.append(path.toString());
    return DistrictSearch::NoError;
}
}  // namespace

DistrictSearch::DistrictSearch(QObject* parent)
    : QObject(parent),
      network_(
          new BoundedNetworkAccessManager(BoundedNetworkAccessManager::kMaxAnswerBytes, this)) {}

bool DistrictSearch::districtSearch(const QString& city) {
    if (reply_) return false;
    QUrl url(Settings::mapBaseUrl() + "district");
    QUrlQuery query;
    query.addQueryItem("city", city);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return true;
}

void DistrictSearch::finished(QNetworkReply* reply) {
    reply->deleteLater();
    reply_ = nullptr;
    DistrictResult result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const int error = reply->error() != QNetworkReply::NoError || status < 200 || status > 299
                          ? NetworkError
                          : readAnswer(reply->readAll(), result);
    emit onGetDistrictResult(error == NoError ? result : DistrictResult{}, error);
}
