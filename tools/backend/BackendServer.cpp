/*
 * Serves HTTP on localhost for tests. Each request is parsed into a Request (method, path, query,
 * headers, body and a JSON object when the body is one), optionally logged, and matched to a
 * handler registered by exact path or by a prefix ending in '*'. The reply can be written at once,
 * after a timer, when releaseHeld runs, never, or replaced by aborting the socket. A handler that
 * throws ReadFailure yields a 500. Replies are written by hand with a fixed reason phrase and
 * keep-alive.
 */
#include "backend/BackendServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtHttpServer/QHttpServerRequest>
#include <algorithm>
#include <utility>

#include "backend/BackendLog.h"
#include "backend/FileStore.h"
#include "backend/GuardedTcpServer.h"

namespace backend {

QByteArray Request::header(const QByteArray& name) const {
    // Names compare without case and the first match wins; an empty array means the header is
    // absent.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return QByteArray();
}

Response Response::json(const QJsonObject& object, int status) {
    Response r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

Response Response::envelope(const QJsonValue& retCode, const QString& retMsg,
                            const QJsonValue& retObj) {
    QJsonObject o{{"retCode", retCode}, {"retMsg", retMsg}};
    // An undefined retObj leaves the key out, while a null one is sent as null, so tests can tell
    // the two apart.
    if (!retObj.isUndefined()) o.insert("retObj", retObj);
    return json(o);
}

Response Response::bytes(const QByteArray& body, const QByteArray& contentType, int status) {
    Response r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

Response Response::notFound() {
    return bytes("not found", "text/plain", 404);
}

Server::Server(QObject* parent) : QAbstractHttpServer(parent) {}

quint16 Server::listenLocal(quint16 port) {
    // Port 0 lets the system pick a free port, and serverPort() reports the one actually bound; a
    // return of 0 means listening failed.
    auto* tcp = new GuardedTcpServer(maxBodyBytes_, this);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return 0;
    }
    bind(tcp);
    port_ = tcp->serverPort();
    return port_;
}

QString Server::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

void Server::route(const QString& path, Handler handler) {
    removeRoute(path);
    // Replacing drops the old entry, and prepending puts the newest route first, so among prefix
    // routes the latest registered wins.
    routes_.prepend({path, std::move(handler)});
}

void Server::removeRoute(const QString& path) {
    routes_.removeIf([&](const auto& r) { return r.first == path; });
}

QStringList Server::routes() const {
    QStringList paths;
    for (const auto& r : routes_) paths.append(r.first);
    return paths;
}

QList<Request> Server::requests(const QString& path) const {
    QList<Request> list;
    for (const Request& r : log_)
        if (r.path == path) list.append(r);
    return list;
}

Response Server::answer(const Request& request) const {
    return answerWith(find(request.path), request);
}

Response Server::answerWith(const Handler& handler, const Request& request) {
    if (!handler) return Response::notFound();
    try {
        return handler(request);
    } catch (const ReadFailure& failure) {
        // The file stays as it is for the next request; this one cannot be answered.
        qCWarning(lcBackend).noquote() << request.path << "answered 500:" << failure.what();
        return Response::bytes("the server could not read its data", "text/plain", 500);
    }
}

Server::Handler Server::find(const QString& path) const {
    for (const auto& r : routes_)
        if (r.first == path) return r.second;
    for (const auto& r : routes_)
        if (r.first.endsWith('*') && path.startsWith(r.first.chopped(1))) return r.second;
    return nullptr;
}

bool Server::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Request r;
    switch (request.method()) {
        case QHttpServerRequest::Method::Get:
            r.method = "GET";
            break;
        case QHttpServerRequest::Method::Post:
            r.method = "POST";
            break;
        case QHttpServerRequest::Method::Put:
            r.method = "PUT";
            break;
        case QHttpServerRequest::Method::Delete:
            r.method = "DELETE";
            break;
        case QHttpServerRequest::Method::Head:
            r.method = "HEAD";
            break;
        default:
            r.method = "OTHER";
            break;
    }
    r.path = request.url().path();
    r.query = QUrlQuery(request.url());
    r.headers = request.headers();
    // The client's address goes with the request as a front proxy would put it, in
    // "X-Real-IP": whatever a client sent there itself is dropped.
    r.headers.removeIf(
        [](const auto& h) { return h.first.compare("X-Real-IP", Qt::CaseInsensitive) == 0; });
    // The socket's own address is appended after every client-sent copy is removed, so header()
    // finds only this one.
    r.headers.append({"X-Real-IP", socket->peerAddress().toString().toLatin1()});
    r.body = request.body();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
    // Only a JSON object sets jsonBody; arrays and unparsable bodies leave json empty.
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        r.json = doc.object();
        r.jsonBody = true;
    }
    if (keepsLog_) log_.append(r);
    emit requestReceived(r.path);

    Response response = answerWith(find(r.path), r);
    // Returning true marks the request as handled while writing nothing, so the client waits until
    // it gives up.
    if (response.noAnswer) return true;
    if (answerDelayMs_ > 0 && r.path.contains(delayedPathPart_))
        response.delayMs = std::max(response.delayMs, answerDelayMs_);
    // A deferred answer checks the QPointer, so it does nothing if the socket was deleted in the
    // meantime.
    QPointer<QTcpSocket> guarded(socket);
    auto answer = [guarded, response] {
        if (!guarded) return;
        if (response.dropConnection) {
            guarded->abort();
            return;
        }
        write(guarded, response);
    };
    if (response.held)
        held_.append(answer);
    else if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, answer);
    else
        answer();
    return true;
}

void Server::releaseHeld() {
    // The list is emptied before any answer runs, so held answers run once each.
    const QList<std::function<void()>> answers = std::exchange(held_, {});
    for (const auto& answer : answers) answer();
}

void Server::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    write(socket, Response::notFound());
}

void Server::write(QTcpSocket* socket, const Response& response) {
    // Every status gets the reason phrase "Status".
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    if (!response.contentType.isEmpty()) out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& h : response.headers) out += h.first + ": " + h.second + "\r\n";
    // Content-Length is always sent, so the client can find where each reply ends on a kept-alive
    // connection.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    out += response.body;
    socket->write(out);
}

}  // namespace backend
