#include "kits/GeoCodeSearch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>
#include <QUrlQuery>

#include "platform/BoundedNetwork.h"
#include "platform/Settings.h"

namespace {
constexpr int kTimeoutMs = 10000;

QString text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Reads the service's answer into `result`; returns the error code.
int readAnswer(const QByteArray& body, ReverseGeoCodeResult& result) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return GeoCodeSearch::BadAnswer;
    const QJsonObject answer = document.object();
    const QJsonValue status = answer.value("status");
    if (!status.isDouble()) return GeoCodeSearch::BadAnswer;
    if (status.toDouble() != 0) return GeoCodeSearch::ResultNotFound;
    const QJsonValue payload = answer.value("result");
    if (!payload.isObject()) return GeoCodeSearch::BadAnswer;
    const QJsonObject place = payload.toObject();
    result.address = text(place, "formatted_address");
    result.province = text(place, "province");
    result.city = text(place, "city");
    result.district = text(place, "district");
    result.cityCode = text(place, "citycode");
    result.streetName = text(place, "street");
    result.streetNumber = text(place, "street_number");
    return GeoCodeSearch::NoError;
}
}  // namespace

GeoCodeSearch::GeoCodeSearch(QObject* parent)
    : QObject(parent),
      network_(
          new BoundedNetworkAccessManager(BoundedNetworkAccessManager::kMaxAnswerBytes, this)) {}

bool GeoCodeSearch::reverseGeoCode(const GeoCoordinate& point) {
    if (reply_) return false;
    QUrl url(Settings::mapBaseUrl() + "regeo");
    QUrlQuery query;
    query.addQueryItem("location", QString::asprintf("%f,%f", point.longitude, point.latitude));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return true;
}

void GeoCodeSearch::finished(QNetworkReply* reply) {
    reply->deleteLater();
    reply_ = nullptr;
    ReverseGeoCodeResult result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const int error = reply->error() != QNetworkReply::NoError || status < 200 || status > 299
                          ? NetworkError
                          : readAnswer(reply->readAll(), result);
    emit onGetReverseGeoCodeResult(error == NoError ? result : ReverseGeoCodeResult{}, error);
}
