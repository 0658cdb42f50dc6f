#pragma once
#include <QJsonObject>
#include <QString>

#include "backend/BackendServer.h"

// The back end of a test: a real HTTP server on 127.0.0.1 that the test scripts per
// path, with a log of every request and faults on demand.
class FakeBackend : public backend::Server {
    Q_OBJECT
public:
    FakeBackend();

    // "http://127.0.0.1:<port>/API/"
    QString apiBaseUrl() const { return baseUrl() + "API/"; }

    // Answers the API method (e.g. "MobileUser/login") with `handler`.
    void onApi(const QString& method, Handler handler);
    // Answers the API method with an envelope.
    void replyEnvelope(const QString& method, const QJsonValue& retCode,
                       const QString& retMsg = QString(), const QJsonValue& retObj = QJsonValue());
    // Answers the API method with a fixed response (status, content type, body, fault).
    void reply(const QString& method, const backend::Response& response);
    // Answers the API method with `response`, held back until releaseHeld().
    void holdBack(const QString& method, backend::Response response);

    // The requests sent to an API method, oldest first.
    QList<backend::Request> apiRequests(const QString& method) const;
    // The JSON body of the latest request to an API method (empty when none).
    QJsonObject lastApiBody(const QString& method) const;
    int apiCount(const QString& method) const { return apiRequests(method).size(); }
};
