#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

#include "kits/ChatKit.h"
#include "support/ChatTest.h"

namespace {
// A chat service that signs every user in and then reads nothing more, while it sends pings
// as fast as its own connection takes them: the app's WebSocket answers each ping with a
// pong, which waits to be sent.
class PingFlood {
public:
    PingFlood() {
        EXPECT_TRUE(listener_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = listener_.nextPendingConnection()) {
                transport_ = socket;
                handshakes_.handleConnection(socket);
            }
        });
        QObject::connect(&handshakes_, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* socket = handshakes_.nextPendingConnection()) {
                socket->setParent(&handshakes_);
                QObject::connect(socket, &QWebSocket::textMessageReceived,
                                 [this, socket](const QString& text) { signIn(socket, text); });
            }
        });
        QObject::connect(&pings_, &QTimer::timeout, [this] { ping(); });
        pings_.start(0);
    }

    QString url() const {
        return QStringLiteral("ws://127.0.0.1:%1/chat").arg(listener_.serverPort());
    }
    int signIns() const { return signIns_; }

private:
    void signIn(QWebSocket* socket, const QString& text) {
        const QJsonObject login = QJsonDocument::fromJson(text.toUtf8()).object();
        if (login.value("type") != "login" || !transport_) return;
        ++signIns_;
        socket->sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"type", "reply"}, {"seq", login.value("seq")}, {"ok", true}})
                .toJson(QJsonDocument::Compact)));
        // Nothing more is read: the transport keeps one byte and the WebSocket is never told
        // of it, so the kernel's buffers fill and then the app's.
        transport_->setReadBufferSize(1);
        QObject::disconnect(transport_, &QIODevice::readyRead, nullptr, nullptr);
        flooded_ = socket;
    }

    void ping() {
        if (!flooded_ || flooded_->state() != QAbstractSocket::ConnectedState) return;
        // The flood's own queue stays small: it sends as fast as the app reads.
        for (int i = 0; i < 1000 && flooded_->bytesToWrite() < 1024 * 1024; ++i)
            flooded_->ping(QByteArray(125, 'p'));
    }

    QTcpServer listener_;
    QWebSocketServer handshakes_{QStringLiteral("flood"), QWebSocketServer::NonSecureMode};
    QPointer<QTcpSocket> transport_;
    QPointer<QWebSocket> flooded_;
    QTimer pings_;
    int signIns_ = 0;
};
}  // namespace

class ChatPingFloodTest : public ChatTest {};

// Against a service that floods pings and never reads, what waits to be sent to it never
// passes the kit's bound: the connection is dropped before, and signed in again as after any
// drop.
TEST_F(ChatPingFloodTest, AServiceThatNeverReadsIsDroppedBeforeWhatWaitsPassesTheBound) {
    PingFlood flood;
    qputenv("VANTIRO_CHAT_URL", flood.url().toUtf8());
    NotificationRecorder recorder({ChatKit::kDisconnected, ChatKit::kReconnected});
    ASSERT_TRUE(signIn());
    qint64 most = 0;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            most = std::max(most, ChatKit::sharedInstance()->queuedBytes());
            return recorder.count(ChatKit::kReconnected) == 1 || most > ChatKit::kMaxQueuedBytes;
        },
        120000));
    EXPECT_LE(most, ChatKit::kMaxQueuedBytes);
    EXPECT_GT(most, ChatKit::kMaxQueuedBytes / 2) << "the pongs waited";
    EXPECT_EQ(recorder.count(ChatKit::kDisconnected), 1);
    EXPECT_EQ(flood.signIns(), 2);
}
