/*
 * Thin layer over backend::Server that maps API method names to "/API/<method>" routes, and reads
 * the logged requests back per method.
 */
#include "support/FakeBackend.h"

// The server starts listening as soon as it is made, so baseUrl can be read right away.
FakeBackend::FakeBackend() {
    listenLocal(0);
}

void FakeBackend::onApi(const QString& method, Handler handler) {
    route("/API/" + method, std::move(handler));
}

void FakeBackend::replyEnvelope(const QString& method, const QJsonValue& retCode,
                                const QString& retMsg, const QJsonValue& retObj) {
    reply(method, backend::Response::envelope(retCode, retMsg, retObj));
}

void FakeBackend::reply(const QString& method, const backend::Response& response) {
    // The response is captured by value, so each request to the method gets that same response.
    onApi(method, [response](const backend::Request&) { return response; });
}

// The response is taken by value so that held can be set on the copy.
void FakeBackend::holdBack(const QString& method, backend::Response response) {
    response.held = true;
    reply(method, response);
}

QList<backend::Request> FakeBackend::apiRequests(const QString& method) const {
    return requests("/API/" + method);
}

QJsonObject FakeBackend::lastApiBody(const QString& method) const {
    const auto list = apiRequests(method);
    return list.isEmpty() ? QJsonObject() : list.last().json;
}
