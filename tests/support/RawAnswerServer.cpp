#include "support/RawAnswerServer.h"

namespace {
// The most a stream sends before it gives up on a client that never stops reading.
constexpr qint64 kEndlessLimit = 256LL * 1024 * 1024;
constexpr int kChunk = 64 * 1024;
}  // namespace

RawAnswerServer::RawAnswerServer(const QByteArray& head, Mode mode, int dripMs)
    : head_(head), mode_(mode) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &RawAnswerServer::accept);
    drip_.setInterval(dripMs);
    connect(&drip_, &QTimer::timeout, this, &RawAnswerServer::writeMore);
}

RawAnswerServer::~RawAnswerServer() {
    // The socket goes with the server below; its last signals must not reach this half-gone
    // object.
    if (socket_) socket_->disconnect(this);
}

QString RawAnswerServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
}

void RawAnswerServer::accept() {
    QTcpSocket* socket = server_.nextPendingConnection();
    if (!socket) return;
    if (socket_) {
        socket->close();
        return;
    }
    socket_ = socket;
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        hungUp_ = true;
        drip_.stop();
    });
    // The head goes once the request has come.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        const bool first = socket->property("answered").isNull();
        socket->readAll();
        if (!first) return;
        socket->setProperty("answered", true);
        socket->write(head_);
        if (mode_ == Drip)
            drip_.start();
        else
            writeMore();
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (mode_ == Endless && socket_ && socket_->bytesToWrite() < kChunk) writeMore();
    });
}

void RawAnswerServer::writeMore() {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    if (mode_ == Drip) {
        socket_->write(" ");
        ++written_;
        return;
    }
    if (written_ >= kEndlessLimit) return;
    // One chunk of the chunked transfer coding, of spaces (a JSON document in the making).
    const QByteArray body(kChunk, ' ');
    socket_->write(QByteArray::number(kChunk, 16) + "\r\n" + body + "\r\n");
    written_ += kChunk;
}
