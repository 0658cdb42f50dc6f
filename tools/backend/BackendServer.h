#pragma once
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QtHttpServer/QAbstractHttpServer>
#include <functional>

namespace backend {

// One request as the server saw it.
struct Request {
    QString method;  // "GET", "POST", "PUT", ...
    QString path;    // "/API/MobileUser/login"
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonObject json;  // the body when it is a JSON object
    bool jsonBody = false;

    QByteArray header(const QByteArray& name) const;
};

// What to answer, and how badly.
struct Response {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;              // answer late
    bool noAnswer = false;        // never answer (the client times out)
    bool dropConnection = false;  // close the connection without an answer
    bool held = false;            // answer only when the server releases its held answers

    static Response json(const QJsonObject& object, int status = 200);
    // The API envelope {"retCode", "retMsg", "retObj"}.
    static Response envelope(const QJsonValue& retCode, const QString& retMsg = QString(),
                             const QJsonValue& retObj = QJsonValue());
    static Response bytes(const QByteArray& body, const QByteArray& contentType, int status = 200);
    static Response notFound();
};

// A small HTTP server on 127.0.0.1 that answers per path and logs every request.
class Server : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<Response(const Request&)>;

    explicit Server(QObject* parent = nullptr);
    // Refuses, before reading them, requests that declare a larger body or declare none
    // (see GuardedTcpServer). 0, the default, takes any body. Set before listening.
    void setMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }
    // Whether requests are kept for `requests()` (the default); a long-running server
    // keeps none, so no body outlives its answer.
    void setKeepsLog(bool keeps) { keepsLog_ = keeps; }
    // Answers every request whose path contains `pathPart` (every request when it is empty)
    // at least `ms` milliseconds late, as a slow network or back end would; 0 answers at once.
    void setAnswerDelay(int ms, const QString& pathPart = QString()) {
        answerDelayMs_ = ms;
        delayedPathPart_ = pathPart;
    }
    // Listens on 127.0.0.1 (a free port when 0); returns the port, 0 on failure.
    quint16 listenLocal(quint16 port = 0);
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // Answers requests to `path` exactly; a path ending in "*" answers every path that
    // starts with what comes before it. The latest route for a path wins.
    void route(const QString& path, Handler handler);
    void removeRoute(const QString& path);
    // The paths routed so far, as given to route().
    QStringList routes() const;
    // Whether a route answers `path`.
    bool hasRoute(const QString& path) const { return find(path) != nullptr; }
    // What the route of the request's path answers, without the network and the log. A route
    // whose read of a file failed (backend::ReadFailure) is answered 500.
    Response answer(const Request& request) const;

    // Sends the answers held back so far (see Response::held), oldest first.
    void releaseHeld();
    int heldCount() const { return int(held_.size()); }

    QList<Request> requests() const { return log_; }
    QList<Request> requests(const QString& path) const;
    void clearLog() { log_.clear(); }

signals:
    void requestReceived(const QString& path);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler find(const QString& path) const;
    static Response answerWith(const Handler& handler, const Request& request);
    static void write(QTcpSocket* socket, const Response& response);
    QList<QPair<QString, Handler>> routes_;
    QList<Request> log_;
    QList<std::function<void()>> held_;
    quint16 port_ = 0;
    qint64 maxBodyBytes_ = 0;
    bool keepsLog_ = true;
    int answerDelayMs_ = 0;
    QString delayedPathPart_;
};

}  // namespace backend
