#pragma once
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A bare HTTP server on 127.0.0.1 that takes uploads as a hostile network does. Each
// request is read whole (its head, then its Content-Length of body) before it is answered:
// `Redirect` answers each with a 307 to the same address, `Unfinished` writes the first
// line of a head and never the rest.
class UploadServer : public QObject {
    Q_OBJECT
public:
    enum Mode { Redirect, Unfinished };

    explicit UploadServer(Mode mode);
    ~UploadServer() override;

    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    // Requests whose head arrived.
    int requests() const { return requests_; }
    // Body bytes read, of every request.
    qint64 bodyBytes() const { return bodyBytes_; }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray pending;  // read, not yet taken apart
        QByteArray head;
        qint64 bodyLeft = -1;  // -1 while the head is still coming
    };
    void accept();
    void take(Connection& connection);
    void answer(Connection& connection);

    QTcpServer server_;
    QList<Connection*> connections_;
    Mode mode_;
    int requests_ = 0;
    qint64 bodyBytes_ = 0;
};
