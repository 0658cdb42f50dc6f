#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include "kits/ChatKit.h"
#include "platform/Home.h"
#include "support/ChatTest.h"

namespace {
// Bytes that no compression makes smaller.
QByteArray noiseBytes(qint64 size, quint32 seed) {
    std::vector<quint32> words(size_t(size + 3) / 4);
    QRandomGenerator(seed).fillRange(words.data(), qsizetype(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), size);
}

void appendOnGuiThread(const std::shared_ptr<QStringList>& list, const QString& text) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [list, text] { list->append(text); }, Qt::QueuedConnection);
}

void writeDocument(const QString& relativePath, const QByteArray& bytes) {
    const QString path = Home::documents() + "/" + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

// A relay between the chat kit and the chat service that lets the kit's WebSocket frames
// through at the pace the test sets: all as they come, one whole frame each period, at most
// so many bytes a second (a slow uplink), or none. What it does not let through stays unread
// in the kernel's small buffers, so the kit's socket cannot write it either. The service's
// frames go back as they come.
class ChatFramePacer {
public:
    explicit ChatFramePacer(quint16 servicePort) : servicePort_(servicePort) {
        EXPECT_TRUE(listener_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&listener_, &QTcpServer::newConnection, [this] { accept(); });
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            allowance_ = 1;
            pump();
        });
        QObject::connect(&rateTicks_, &QTimer::timeout, [this] {
            // What the time since the last tick allows, with no more than a few ticks' worth
            // saved up.
            const qint64 saved = bytesPerSecond_ * kRateTickMs * 5 / 1000;
            budget_ = qMin(budget_ + bytesPerSecond_ * sinceTick_.restart() / 1000, saved);
            pump();
        });
    }

    QString url() const {
        return QStringLiteral("ws://127.0.0.1:%1/chat").arg(listener_.serverPort());
    }
    void letAllThrough() {
        ticks_.stop();
        paced_ = false;
        pump();
    }
    void letOneFrameThroughEvery(int ms) {
        paced_ = true;
        allowance_ = 0;
        ticks_.start(ms);
    }
    void stopReading() {
        paced_ = true;
        allowance_ = 0;
        ticks_.stop();
    }
    // Lets the kit's bytes through at `bytesPerSecond` from now on, whatever frames they
    // belong to.
    void limitTo(qint64 bytesPerSecond) {
        ticks_.stop();
        paced_ = false;
        bytesPerSecond_ = bytesPerSecond;
        budget_ = 0;
        sinceTick_.start();
        rateTicks_.start(kRateTickMs);
    }

private:
    // Small enough that a large frame cannot hide in the kernel's buffers.
    static constexpr int kBufferBytes = 64 * 1024;
    // How often a limited rate lets the next bytes through.
    static constexpr int kRateTickMs = 20;

    void accept() {
        while (QTcpSocket* kit = listener_.nextPendingConnection()) {
            kit->setParent(&listener_);
            kit->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kBufferBytes);
            kit->setReadBufferSize(kBufferBytes);
            auto* service = new QTcpSocket(kit);
            QObject::connect(kit, &QIODevice::readyRead, [this] { pump(); });
            QObject::connect(service, &QAbstractSocket::connected, [this] { pump(); });
            QObject::connect(service, &QIODevice::readyRead,
                             [kit, service] { kit->write(service->readAll()); });
            QObject::connect(kit, &QAbstractSocket::disconnected, service,
                             &QAbstractSocket::disconnectFromHost);
            QObject::connect(service, &QAbstractSocket::disconnected, kit,
                             &QAbstractSocket::disconnectFromHost);
            service->connectToHost(QHostAddress::LocalHost, servicePort_);
            // The newest connection is the one paced.
            kit_ = kit;
            service_ = service;
            handshakeTail_.clear();
            shaken_ = false;
            frameLeft_ = 0;
        }
    }

    void pump() {
        if (!kit_ || !service_ || service_->state() != QAbstractSocket::ConnectedState) return;
        while (true) {
            if (!shaken_) {
                // The opening request goes through whole, up to its empty line.
                const QByteArray seen = kit_->peek(kit_->bytesAvailable());
                if (seen.isEmpty()) return;
                const QByteArray joined = handshakeTail_ + seen;
                const qsizetype end = joined.indexOf("\r\n\r\n");
                if (end < 0) {
                    service_->write(kit_->read(seen.size()));
                    handshakeTail_ = joined.right(3);
                    return;
                }
                service_->write(kit_->read(end + 4 - handshakeTail_.size()));
                shaken_ = true;
                continue;
            }
            if (bytesPerSecond_ > 0) {
                const QByteArray part = kit_->read(qMin(budget_, kit_->bytesAvailable()));
                budget_ -= part.size();
                service_->write(part);
                return;
            }
            if (frameLeft_ == 0) {
                const QByteArray head = kit_->peek(14);
                if (head.size() < 2) return;
                const int shortLength = uchar(head[1]) & 0x7f;
                const int headLength = 2 +
                                       (shortLength == 126   ? 2
                                        : shortLength == 127 ? 8
                                                             : 0) +
                                       ((uchar(head[1]) & 0x80) ? 4 : 0);
                if (head.size() < headLength) return;
                qint64 length = shortLength;
                if (shortLength == 126) length = qFromBigEndian<quint16>(head.constData() + 2);
                if (shortLength == 127)
                    length = qint64(qFromBigEndian<quint64>(head.constData() + 2));
                if (paced_) {
                    if (allowance_ == 0) return;
                    --allowance_;
                }
                frameLeft_ = headLength + length;
            }
            const QByteArray part = kit_->read(qMin(frameLeft_, kit_->bytesAvailable()));
            if (part.isEmpty()) return;
            service_->write(part);
            frameLeft_ -= part.size();
        }
    }

    QTcpServer listener_;
    quint16 servicePort_;
    QTimer ticks_;
    QTimer rateTicks_;
    QElapsedTimer sinceTick_;
    qint64 bytesPerSecond_ = 0;
    qint64 budget_ = 0;
    QPointer<QTcpSocket> kit_;
    QPointer<QTcpSocket> service_;
    QByteArray handshakeTail_;
    bool shaken_ = false;
    qint64 frameLeft_ = 0;
    bool paced_ = false;
    int allowance_ = 0;
};

// The kit against the service through a relay that paces what the kit sends.
class ChatSendPaceTest : public ChatTest {
protected:
    // The time for each answer: what the pacer lets through is answered well within it, also
    // on a loaded machine.
    static constexpr int kAnswerMs = 5000;

    void SetUp() override {
        ChatTest::SetUp();
        pacer = std::make_unique<ChatFramePacer>(quint16(QUrl(chat->url()).port()));
        qputenv("VANTIRO_CHAT_URL", pacer->url().toUtf8());
        chat->setRobotAnswers(false);
        chatAnswerWaits::setForNextKit(kAnswerMs);
        ChatKit::resetForTesting();
        ASSERT_TRUE(signIn());
    }
    void TearDown() override {
        ChatKit::resetForTesting();
        pacer.reset();
        ChatTest::TearDown();
    }
    // Sends a file of noise in Documents through the kit, as the room does; its outcome lands
    // in ended().
    void sendFile(const QString& name) {
        const qint64 size = QFileInfo(Home::documents() + "/" + name).size();
        ChatKit::sharedInstance()->sendFile(name, name, QString::number(size), {},
                                            noteEnd(name + " sent"), noteFailure(name));
    }
    // Callbacks for the kit's thread that note on this thread how a message ended.
    ChatKit::Success noteEnd(const QString& outcome) const {
        return [ended = ended_, outcome] { appendOnGuiThread(ended, outcome); };
    }
    ChatKit::Failure noteFailure(const QString& name) const {
        return [ended = ended_, name](const QString& reason) {
            appendOnGuiThread(ended, name + ": " + reason);
        };
    }
    const QStringList& ended() const { return *ended_; }

    std::unique_ptr<ChatFramePacer> pacer;

private:
    std::shared_ptr<QStringList> ended_ = std::make_shared<QStringList>();
};

// Large frames that wait behind each other for a service that reads slowly each get their
// whole time for the answer once they go out: the last goes out long after the time for an
// answer has passed since it was sent, and is taken.
TEST_F(ChatSendPaceTest, FramesWaitingForASlowServiceAreTimedFromWhenTheyGoOut) {
    // Each frame of about 5.6 MB is more than the kernel's buffers hold, so a frame goes out
    // only once the service has begun to read the one before. One is read each two fifths of
    // the time for an answer: each is answered well within that time once it went out, but
    // the fourth and fifth are read more than that time after they were sent.
    const QStringList names{"q0.bin", "q1.bin", "q2.bin", "q3.bin", "q4.bin"};
    for (const QString& name : names)
        writeDocument(name, noiseBytes(4 * 1024 * 1024, name[1].unicode()));
    pacer->letOneFrameThroughEvery(kAnswerMs * 2 / 5);
    for (const QString& name : names) sendFile(name);
    ASSERT_TRUE(ui::waitUntil([&] { return ended().size() == names.size(); }, 120000));
    QStringList sent;
    for (const QString& name : names) sent.append(name + " sent");
    EXPECT_EQ(ended().join(" | ").toStdString(), sent.join(" | ").toStdString());
    EXPECT_EQ(chat->takenIds().size(), names.size());
}

// A service that stops reading, and sends no pings, is dropped once a frame it has not taken
// has waited the time for an answer; what waited behind that frame fails with it, and the kit
// connects again.
TEST_F(ChatSendPaceTest, AServiceThatStopsReadingIsDroppedAndWhatWaitedBehindFails) {
    NotificationRecorder recorder({ChatKit::kDisconnected, ChatKit::kReconnected});
    writeDocument("largest.bin", noiseBytes(ChatKit::kMaxFileBytes, 10));
    pacer->stopReading();
    sendFile("largest.bin");
    ChatKit::sharedInstance()->sendText("behind", noteEnd("behind sent"), noteFailure("behind"));
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ended().size() == 2 && recorder.count(ChatKit::kDisconnected) > 0; }, 60000));
    QStringList failed = ended();
    failed.sort();
    EXPECT_EQ(failed.join(" | ").toStdString(), ("behind: " + ChatKit::kConnectionDropped +
                                                 " | largest.bin: " + ChatKit::kConnectionDropped)
                                                    .toStdString());
    EXPECT_EQ(recorder.count(ChatKit::kDisconnected), 1);
    pacer->letAllThrough();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kReconnected) == 1; }, 60000));
    EXPECT_TRUE(chat->takenIds().isEmpty());
}

// A phone's slow uplink: a file whose frame takes nearly twice the time for an answer to go
// out goes, since the socket keeps taking it, and is taken; the connection holds. The
// answer's time counts from when the frame has been written whole.
TEST_F(ChatSendPaceTest, AFrameTheSocketKeepsTakingIsNotLateHoweverLongItsWritingTakes) {
    chatAnswerWaits::setForNextKit(chatAnswerWaits::kShortMs);
    ChatKit::resetForTesting();
    ASSERT_TRUE(signIn());
    NotificationRecorder recorder({ChatKit::kDisconnected});
    // About 2.8 MB as the kit sends it: between five and six seconds at half a megabyte a
    // second, nearly twice the time for an answer.
    const QString name = "slow.bin";
    const qint64 size = 2 * 1024 * 1024;
    writeDocument(name, noiseBytes(size, 7));
    pacer->limitTo(500 * 1000);
    const QString id = ChatKit::sharedInstance()->sendFile(
        name, name, QString::number(size), {}, noteEnd(name + " sent"), noteFailure(name));
    ASSERT_TRUE(ui::waitUntil([&] { return !ended().isEmpty(); }, 60000));
    EXPECT_EQ(ended().join(" | ").toStdString(), (name + " sent").toStdString());
    EXPECT_EQ(ChatKit::sharedInstance()->message(id)->sendStatus, ChatSendStatus::kSent);
    EXPECT_EQ(chat->takenIds().join(' ').toStdString(), id.toStdString());
    EXPECT_EQ(recorder.count(ChatKit::kDisconnected), 0);
}

// A rating that waits to go out behind a large frame is still the invitation's only one: a
// second rating of the invitation meanwhile is refused, a drop of the connection before the
// rating went leaves the invitation to be rated again, and the service takes one rating.
TEST_F(ChatSendPaceTest, AnInvitationIsRatedOnceAlsoWhileItsRatingWaitsToGo) {
    const auto invitation = [] {
        for (const ChatMessage& m : ChatKit::sharedInstance()->newestMessages(10))
            if (m.kind == ChatMessageKind::kInvestigate) return m.id;
        return QString();
    };
    chat->pushMessage({{"kind", "investigate"}, {"text", ""}});
    ASSERT_TRUE(ui::waitUntil([&] { return !invitation().isEmpty(); }));
    const QString id = invitation();
    const auto rate = [&](const QString& value, const QString& name) {
        ChatKit::sharedInstance()->rateInvitation(id, "满意", value, noteEnd(name + " rated"),
                                                  noteFailure(name));
    };
    writeDocument("large.bin", noiseBytes(1024 * 1024, 3));
    pacer->stopReading();
    sendFile("large.bin");
    rate("5", "first");
    rate("4", "second");
    ASSERT_TRUE(ui::waitUntil([&] { return ended().size() == 1; }));
    EXPECT_TRUE(ended().first().startsWith("second: ")) << ended().first().toStdString();

    NotificationRecorder recorder({ChatKit::kReconnected});
    chat->dropConnections();
    ASSERT_TRUE(ui::waitUntil([&] { return ended().size() == 3; }));
    EXPECT_TRUE(ended().contains("first: " + ChatKit::kConnectionDropped));
    EXPECT_EQ(invitation(), id);
    pacer->letAllThrough();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kReconnected) == 1; }, 10000));
    rate("3", "again");
    ASSERT_TRUE(ui::waitUntil([&] { return ended().size() == 4; }));
    EXPECT_EQ(ended().last(), "again rated");
    EXPECT_TRUE(invitation().isEmpty());
    ASSERT_EQ(chat->count("survey"), 1);
    EXPECT_EQ(chat->frames("survey")[0].value("value").toString(), "3");
}
