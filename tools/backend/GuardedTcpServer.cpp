#include "backend/GuardedTcpServer.h"

#include <sys/resource.h>

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace backend {

namespace {
// Set on a connection once it sent a byte.
constexpr char kSpokeProperty[] = "vantiroSpoke";

// The open connections of every guarded server of the process, the one idle the longest
// first. Never destroyed: a connection may outlive the statics.
QList<QTcpSocket*>& heldConnections() {
    static auto* held = new QList<QTcpSocket*>;
    return *held;
}

// Follows the requests on one connection through the bytes as they arrive: the head of
// each, then as many body bytes as it declared.
class RequestFraming : public QObject {
public:
    RequestFraming(QTcpSocket* socket, qint64 maxBodyBytes)
        : QObject(socket), socket_(socket), maxBodyBytes_(maxBodyBytes) {}

    // Looks at the bytes not yet read; refuses the request and closes the connection when
    // it must. Runs before the HTTP server reads them.
    void inspect() {
        QByteArray fresh = socket_->peek(socket_->bytesAvailable());
        while (!fresh.isEmpty()) {
            if (bodyLeft_ > 0) {
                const qint64 taken = std::min<qint64>(bodyLeft_, fresh.size());
                bodyLeft_ -= taken;
                fresh.remove(0, taken);
                continue;
            }
            head_ += fresh;
            fresh.clear();
            const qsizetype end = head_.indexOf("\r\n\r\n");
            if (end < 0) {
                if (head_.size() > GuardedTcpServer::kMaxHeadBytes)
                    refuse("431 Request Header Fields Too Large");
                return;
            }
            const QByteArray head = head_.left(end);
            fresh = head_.mid(end + 4);
            head_.clear();
            if (!admit(head)) return;
        }
    }

private:
    // Reads the declared length of the head's request; false when it was refused.
    bool admit(const QByteArray& head) {
        qint64 length = 0;
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "transfer-encoding" && value.toLower() != "identity") {
                refuse("411 Length Required");
                return false;
            }
            if (name == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                if (!ok || length < 0) {
                    // Digits beyond any number declare more than any limit.
                    const bool digits = !value.isEmpty() &&
                                        std::all_of(value.begin(), value.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; });
                    refuse(digits ? "413 Payload Too Large" : "400 Bad Request");
                    return false;
                }
            }
        }
        if (length > maxBodyBytes_) {
            refuse("413 Payload Too Large");
            return false;
        }
        bodyLeft_ = length;
        return true;
    }

    void refuse(const QByteArray& status) {
        // Nobody else reads this connection again; what arrived stays unread.
        QObject::disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
        socket_->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket_->flush();
        socket_->abort();
    }

    QTcpSocket* socket_;
    qint64 maxBodyBytes_;
    QByteArray head_;
    qint64 bodyLeft_ = 0;
};
}  // namespace

GuardedTcpServer::GuardedTcpServer(qint64 maxBodyBytes, QObject* parent)
    : QTcpServer(parent), maxBodyBytes_(maxBodyBytes), bound_(connectionBound()) {
    // QTcpServer stops accepting for good when accept() fails for want of a descriptor.
    constexpr int kAcceptAgainMs = 100;
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(kAcceptAgainMs, this, &QTcpServer::resumeAccepting); });
}

qsizetype GuardedTcpServer::connectionBound() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kMostConnections;
    return std::clamp<qsizetype>(qsizetype(limit.rlim_cur / 2), 1, kMostConnections);
}

void GuardedTcpServer::watch(QTcpSocket* socket) {
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(kIdleTimeoutMs);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    connect(socket, &QTcpSocket::readyRead, socket,
            [socket] { socket->setProperty(kSpokeProperty, true); });
    const auto active = [socket, idle] {
        idle->start();
        heldConnections().removeOne(socket);
        heldConnections().append(socket);
    };
    connect(socket, &QTcpSocket::readyRead, idle, active);
    connect(socket, &QTcpSocket::bytesWritten, idle, active);
    const auto gone = [](QObject* closed) { heldConnections().removeOne(closed); };
    connect(socket, &QTcpSocket::disconnected, this, [gone, socket] { gone(socket); });
    // Whoever owns the connection by then (the server, or a WebSocket made of it), and
    // whether or not the server is still there.
    connect(socket, &QObject::destroyed, gone);
    idle->start();
    heldConnections().append(socket);
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    QList<QTcpSocket*>& held = heldConnections();
    while (held.size() >= bound_) {
        const auto silent = std::find_if(held.cbegin(), held.cend(), [](QTcpSocket* socket) {
            return !socket->property(kSpokeProperty).toBool();
        });
        held.takeAt(silent == held.cend() ? 0 : silent - held.cbegin())->abort();
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    watch(socket);
    if (maxBodyBytes_ > 0) {
        // Connected before the server's own reader, so it sees every byte first.
        auto* framing = new RequestFraming(socket, maxBodyBytes_);
        connect(socket, &QTcpSocket::readyRead, framing, &RequestFraming::inspect);
    }
    addPendingConnection(socket);
}

}  // namespace backend
