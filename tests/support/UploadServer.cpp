/*
 * Runs a local HTTP server on a free port that reads each request's head and body before it
 * answers according to its mode. accept makes a Connection for each socket and wires readyRead to
 * take; take parses the buffered bytes, counts heads and body bytes, and calls answer once a body
 * has been fully read. answer resets the connection for a further request on the same socket and
 * then writes the reply for the mode. Connections are owned by the list and freed in the
 * destructor.
 */
#include "support/UploadServer.h"

#include <QRegularExpression>
#include <algorithm>

UploadServer::UploadServer(Mode mode) : mode_(mode) {
    // Port 0 lets the system pick a free port; baseUrl reads it back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &UploadServer::accept);
}

UploadServer::~UploadServer() {
    for (Connection* connection : std::as_const(connections_)) {
        // Drops the readyRead lambda, which holds a raw Connection pointer, before that Connection
        // is freed.
        if (connection->socket) connection->socket->disconnect(this);
        delete connection;
    }
}

QString UploadServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
}

void UploadServer::accept() {
    // Drains every pending socket, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto* connection = new Connection;
        connection->socket = socket;
        connections_.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { take(*connection); });
    }
}

void UploadServer::take(Connection& connection) {
    if (!connection.socket) return;
    connection.pending += connection.socket->readAll();
    // Keeps going while bytes remain, or while a head with no body is waiting to be answered;
    // after an answer with nothing buffered, bodyLeft is -1 and the loop stops.
    while (!connection.pending.isEmpty() || connection.bodyLeft == 0) {
        if (connection.bodyLeft < 0) {
            const qsizetype end = connection.pending.indexOf("\r\n\r\n");
            // An incomplete head stays in pending until the next readyRead.
            if (end < 0) return;
            connection.head = connection.pending.left(end + 4);
            connection.pending.remove(0, end + 4);
            ++requests_;
            static const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
            const auto match = length.match(QString::fromLatin1(connection.head));
            // A head without Content-Length counts as having an empty body and is answered at
            // once.
            connection.bodyLeft = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        }
        const qint64 taken = std::min<qint64>(connection.bodyLeft, connection.pending.size());
        bodyBytes_ += taken;
        connection.bodyLeft -= taken;
        connection.pending.remove(0, taken);
        if (connection.bodyLeft > 0) return;
        answer(connection);
    }
}

void UploadServer::answer(Connection& connection) {
    // Takes the second token of the request line: "POST /up/a HTTP/1.1" gives "/up/a", and mid(1)
    // drops the slash that baseUrl already ends with.
    const QByteArray path = connection.head.split(' ').value(1);
    connection.head.clear();
    connection.bodyLeft = -1;
    switch (mode_) {
        case Redirect:
            connection.socket->write(
                "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + baseUrl().toLatin1() +
                path.mid(1) + "\r\nContent-Length: 0\r\n\r\n");
            break;
        case Unfinished:
            connection.socket->write("HTTP/1.1 200 OK\r\nContent-");
            break;
    }
}
