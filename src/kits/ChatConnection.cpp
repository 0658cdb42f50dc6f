#include "kits/ChatConnection.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>
#include <algorithm>

#include "platform/ApiCookieJar.h"
#include "platform/Clock.h"
#include "platform/Home.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/SafePath.h"

Q_LOGGING_CATEGORY(lcKits, "vantiro.kits")

namespace {
// Frames larger than this are refused by the socket, and messages up to it go out in one
// frame (a picture or a file is one frame).
constexpr qint64 kMaxFrameBytes = 16LL * 1024 * 1024;
// Files larger than this are not downloaded.
constexpr qint64 kMaxDownloadBytes = 64LL * 1024 * 1024;
// The receive buffer the kernel keeps for the socket: one read brings at most twice this.
constexpr int kReceiveBufferBytes = 128 * 1024;
// The send buffer the kernel keeps for the socket: what the socket has written whole has
// gone out but for this little, which a slow uplink sends within a fraction of the time for
// an answer.
constexpr int kSendBufferBytes = 128 * 1024;
// What the socket answers one read with by itself (a pong of up to 131 bytes for each ping
// of 2 to 127 bytes: at most three times the read) fits in this room, which what waits to
// be sent leaves free.
constexpr qint64 kAnswerRoomBytes = 1024 * 1024;
static_assert(3 * 2 * kReceiveBufferBytes < kAnswerRoomBytes);
// The pauses before connecting again: doubling from the first to the longest.
constexpr int kFirstReconnectMs = 1000;
constexpr int kLongestReconnectMs = 30000;

const QStringList& stateNames() {
    static const QStringList names{ChatKit::kRobotService, ChatKit::kCustomOnline,
                                   ChatKit::kCustomClaim,  ChatKit::kCustomOffline,
                                   ChatKit::kCustomFinish, ChatKit::kInvestigate};
    return names;
}

QString textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(qint64(value.toDouble()));
    return QString();
}

void post(const QString& name) {
    NotificationCenter::defaultCenter().post(name);
}
}  // namespace

struct ChatConnection::Download {
    // The message downloaded, and the full path its file goes to.
    QString id;
    QString path;
    std::unique_ptr<QSaveFile> file;
    qint64 received = 0;
    qint64 total = -1;
    ChatKit::Progress progress;
    QString seq;
};

ChatConnection::ChatConnection(std::shared_ptr<ChatMessageStore> store, int timeoutMs)
    : store_(std::move(store)),
      timeoutMs_(timeoutMs),
      reconnectTimer_(new QTimer(this)),
      reconnectDelayMs_(kFirstReconnectMs) {
    reconnectTimer_->setSingleShot(true);
    connect(reconnectTimer_, &QTimer::timeout, this, [this] { reconnect(); });
}

ChatConnection::~ChatConnection() {
    signInAfterSignOut_ = {};
    failAll(QStringLiteral("the chat kit was shut down"));
    if (socket_) socket_->abort();
}

void ChatConnection::openSocket(const QUrl& url) {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        dropWaiting(ChatKit::kConnectionDropped);
    }
    socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    socket_->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
    // Each message goes out in one frame: a reader may refuse a text whose frames part a
    // character between them (a Chinese text of megabytes would be cut inside characters).
    socket_->setOutgoingFrameSize(kMaxFrameBytes);
    auto* guard = new QTimer(socket_);
    guard->setSingleShot(true);
    auto settle = [this](bool open) {
        const auto waiting = std::exchange(whenOpen_, {});
        for (const auto& then : waiting) then(open);
    };
    connect(guard, &QTimer::timeout, socket_, [this, settle] {
        qCWarning(lcKits) << "chat service did not answer the connection";
        socket_->abort();
        settle(false);
    });
    connect(socket_, &QWebSocket::connected, this, [guard, settle] {
        guard->stop();
        settle(true);
    });
    // A connection refused is known at once, before the guard's time.
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, guard, settle] {
                if (socket_->state() == QAbstractSocket::ConnectedState) return;
                guard->stop();
                settle(false);
            });
    connect(socket_, &QWebSocket::disconnected, this, [this, guard, settle] {
        guard->stop();
        settle(false);
        onDisconnected();
    });
    connect(socket_, &QWebSocket::textMessageReceived, this, &ChatConnection::onText);
    connect(socket_, &QWebSocket::bytesWritten, this, &ChatConnection::written);
    guard->start(timeoutMs_);
    // The back end's session goes with the connection, which the service signs in for
    // that session's user alone.
    QNetworkRequest handshake(url);
    const QByteArray cookies = ApiCookieJar::instance()->headerFor(url);
    if (!cookies.isEmpty()) handshake.setRawHeader("Cookie", cookies);
    socket_->open(handshake);
    // The socket answers the service's pings by itself, with no signal: what waits to be
    // sent is measured each time this thread wakes, and one read brings little, so that the
    // pongs it makes fit in the room kept free. The WebSocket's own socket (its child) keeps
    // a small receive buffer in the kernel, and a small send buffer, so that what it has
    // written is what has gone out to the service.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
            &ChatConnection::measureQueue, Qt::UniqueConnection);
    if (auto* transport = socket_->findChild<QAbstractSocket*>())
        connect(transport, &QAbstractSocket::connected, transport, [transport] {
            transport->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                                       kReceiveBufferBytes);
            transport->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption,
                                       kSendBufferBytes);
        });
    else
        qCWarning(lcKits) << "the chat connection's kernel buffers cannot be kept small";
}

void ChatConnection::signIn(const QUrl& url, const QString& storePath, const QJsonObject& login) {
    openAndSignIn(url, storePath, login, false);
}

void ChatConnection::openAndSignIn(const QUrl& url, const QString& storePath,
                                   const QJsonObject& login, bool withNewSession) {
    if (signingOut_) {
        signInAfterSignOut_ = [this, url, storePath, login] { signIn(url, storePath, login); };
        return;
    }
    signedIn_ = false;
    login_.reset();
    reconnecting_ = false;
    againAtOnce_ = false;
    sessionWait_.reset();
    wantsSession_ = false;
    reconnectTimer_->stop();
    // What waited for the socket this one replaces waits no more.
    whenOpen_.clear();
    whenOpen_.append([this, url, storePath, login, withNewSession](bool open) {
        if (!open) {
            post(ChatKit::kLoginErrorUser);
            return;
        }
        send(
            login,
            [this, url, storePath, login](const QJsonObject&) {
                QString error;
                if (!store_->open(storePath, &error)) {
                    qCWarning(lcKits) << "cannot open the message store:" << error;
                    post(ChatKit::kLoginErrorUser);
                    return;
                }
                signedIn_ = true;
                login_ = Login{url, login};
                reconnectDelayMs_ = kFirstReconnectMs;
                post(ChatKit::kLoginSucceed);
            },
            [this, url, storePath, login, withNewSession](const QString& reason) {
                qCInfo(lcKits) << "sign-in to the chat service failed:" << reason;
                const auto fail = [] { post(ChatKit::kLoginErrorUser); };
                if (reason == ChatKit::kNoSession && !withNewSession) {
                    waitForSession({[this, url, storePath, login] {
                                        openAndSignIn(url, storePath, login, true);
                                    },
                                    fail, fail});
                    return;
                }
                fail();
            });
    });
    openSocket(url);
}

void ChatConnection::waitForSession(SessionWait wait) {
    sessionWait_ = std::move(wait);
    post(ChatKit::kSessionRefused);
}

void ChatConnection::sessionBack() {
    if (auto wait = std::exchange(sessionWait_, std::nullopt)) wait->again();
}

void ChatConnection::sessionNotBack() {
    if (auto wait = std::exchange(sessionWait_, std::nullopt)) wait->notBack();
}

void ChatConnection::noSessionComing() {
    if (auto wait = std::exchange(sessionWait_, std::nullopt); wait && wait->none) wait->none();
}

void ChatConnection::signOut() {
    if (signingOut_) return;
    const bool open = socket_ && socket_->state() == QAbstractSocket::ConnectedState;
    // The logout follows the frames sent before it.
    if (open) {
        outbox_.append(
            {QString(),
             QJsonDocument(QJsonObject{{"type", "logout"}}).toJson(QJsonDocument::Compact)});
        handOut();
    }
    signedIn_ = false;
    login_.reset();
    reconnecting_ = false;
    againAtOnce_ = false;
    sessionWait_.reset();
    wantsSession_ = false;
    reconnectTimer_->stop();
    whenOpen_.clear();
    signingOut_ = true;
    // Requests other than messages end now; messages sent before wait for their answers.
    for (const QString& seq : pending_.keys())
        if (!open || !pending_.value(seq).isMessage)
            finish(seq, nullptr, QStringLiteral("signed out"));
    closeAfterSignOut();
}

void ChatConnection::closeAfterSignOut() {
    if (!signingOut_ || sendsMessages()) return;
    signingOut_ = false;
    if (socket_) {
        // What is left to go out (the logout) goes before the connection closes.
        if (socket_->state() == QAbstractSocket::ConnectedState)
            for (const Outgoing& out : std::as_const(outbox_))
                socket_->sendTextMessage(QString::fromUtf8(out.text));
        socket_->disconnect(this);
        socket_->close();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    dropWaiting(QStringLiteral("signed out"));
    failAll(QStringLiteral("signed out"));
    store_->close();
    if (auto signIn = std::exchange(signInAfterSignOut_, {})) signIn();
}

bool ChatConnection::sendsMessages() const {
    return std::any_of(pending_.cbegin(), pending_.cend(),
                       [](const Pending& pending) { return pending.isMessage; });
}

void ChatConnection::reconnectNow() {
    // A sign-in waiting for the app's goes when the app has told how that went.
    if (!login_ || signedIn_ || sessionWait_) return;
    wantsSession_ = false;
    reconnectDelayMs_ = kFirstReconnectMs;
    // An attempt under way that fails is followed by another at once.
    if (reconnecting_) {
        againAtOnce_ = true;
        return;
    }
    reconnectTimer_->stop();
    reconnect();
}

void ChatConnection::scheduleReconnect() {
    if (!login_ || signedIn_ || reconnecting_ || wantsSession_) return;
    if (std::exchange(againAtOnce_, false)) {
        reconnectTimer_->start(0);
        return;
    }
    if (reconnectTimer_->isActive()) return;
    reconnectTimer_->start(reconnectDelayMs_);
    reconnectDelayMs_ = qMin(reconnectDelayMs_ * 2, kLongestReconnectMs);
}

// Opens the connection again and signs in with the kept login; the store stays open.
void ChatConnection::reconnect(bool withNewSession) {
    if (!login_ || signedIn_ || reconnecting_) return;
    reconnecting_ = true;
    whenOpen_.append([this, withNewSession](bool open) {
        if (!open || !login_) {
            reconnecting_ = false;
            scheduleReconnect();
            return;
        }
        send(
            login_->frame,
            [this](const QJsonObject&) {
                reconnecting_ = false;
                againAtOnce_ = false;
                signedIn_ = true;
                reconnectDelayMs_ = kFirstReconnectMs;
                qCInfo(lcKits) << "signed in to the chat service again";
                post(ChatKit::kReconnected);
            },
            [this, withNewSession](const QString& reason) {
                qCInfo(lcKits) << "signing in again failed:" << reason;
                reconnecting_ = false;
                // Not tried again with the session the service refused.
                if (reason == ChatKit::kNoSession) {
                    wantsSession_ = true;
                    if (!withNewSession)
                        waitForSession({[this] {
                                            wantsSession_ = false;
                                            reconnect(true);
                                        },
                                        [this] {
                                            wantsSession_ = false;
                                            scheduleReconnect();
                                        },
                                        {}});
                }
                if (socket_) socket_->abort();
                scheduleReconnect();
            });
    });
    openSocket(login_->url);
}

QString ChatConnection::request(QJsonObject frame, Answer answer, ChatKit::Failure failure,
                                std::function<void()> goes) {
    if (!signedIn_) {
        if (failure) failure(ChatKit::kNotConnected);
        return QString();
    }
    return send(std::move(frame), std::move(answer), std::move(failure), std::move(goes));
}

QString ChatConnection::send(QJsonObject frame, Answer answer, ChatKit::Failure failure,
                             std::function<void()> goes) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
        if (failure) failure(ChatKit::kNotConnected);
        return QString();
    }
    QString seq = QString::number(nextSeq_++);
    frame.insert("seq", seq);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, seq] { timedOut(seq); });
    pending_.insert(seq, {std::move(answer), std::move(failure), timer, false, std::move(goes)});
    outbox_.append({seq, QJsonDocument(frame).toJson(QJsonDocument::Compact)});
    handOut();
    return seq;
}

void ChatConnection::handOut() {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState ||
        socket_->bytesToWrite() > 0)
        return;
    writing_.clear();
    if (outbox_.isEmpty()) return;
    const Outgoing out = outbox_.takeFirst();
    // A frame that would pass the bound drops the connection, which fails its request.
    if (!keepsWithinBound(out.text.size())) return;
    writing_ = out.seq;
    if (auto it = pending_.find(out.seq); it != pending_.end()) {
        it->timer->start(timeoutMs_);
        if (const auto goes = std::exchange(it->goes, {})) goes();
    }
    socket_->sendTextMessage(QString::fromUtf8(out.text));
    keepsWithinBound();
}

void ChatConnection::written() {
    // The frame being written is timed by its progress, and its answer from when it has been
    // written whole: a slow uplink takes a large frame for long, but keeps taking it.
    if (auto it = pending_.find(writing_); it != pending_.end()) it->timer->start(timeoutMs_);
    handOut();
}

void ChatConnection::timedOut(const QString& seq) {
    // A service that has taken nothing of the request's frame for the time of an answer
    // reads nothing; the frames behind it would wait for ever.
    if (seq == writing_ && socket_ && socket_->bytesToWrite() > 0) {
        qCWarning(lcKits) << "the chat service took nothing of a frame in time; dropping the "
                             "connection";
        socket_->abort();
        return;
    }
    finish(seq, nullptr, ChatKit::kNoAnswer);
}

void ChatConnection::dropWaiting(const QString& reason) {
    writing_.clear();
    for (const Outgoing& out : std::exchange(outbox_, {}))
        if (!out.seq.isEmpty()) finish(out.seq, nullptr, reason);
}

bool ChatConnection::keepsWithinBound(qint64 adding) {
    const qint64 queued = socket_ ? socket_->bytesToWrite() : 0;
    queuedBytes_ = queued;
    if (queued + adding + kAnswerRoomBytes <= ChatKit::kMaxQueuedBytes) return true;
    if (socket_) {
        qCWarning(lcKits) << "the chat service takes too little of what is sent:" << queued
                          << "bytes wait; dropping the connection";
        socket_->abort();
    }
    queuedBytes_ = socket_ ? socket_->bytesToWrite() : 0;
    return false;
}

void ChatConnection::measureQueue() {
    keepsWithinBound();
}

void ChatConnection::setDownloadState(const QString& id, const QString& state) {
    std::optional<ChatMessage> record = store_->find(id);
    // Only a file message shows its download state; a voice message changes once stored.
    if (!record || record->kind != ChatMessageKind::kFile) return;
    record->downloadState = state;
    store_->update(*record);
    postReload();
}

std::pair<QString, QString> ChatConnection::freePlace(const QString& id,
                                                      const QString& relativePath,
                                                      const QString& fullPath) const {
    const auto taken = [this, &id](const QString& path) {
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) return true;
        return std::any_of(downloads_.cbegin(), downloads_.cend(), [&](const auto& under) {
            return under->path == path && under->id != id;
        });
    };
    if (!taken(fullPath)) return {relativePath, fullPath};
    const qsizetype slash = fullPath.lastIndexOf('/');
    const QString name = fullPath.mid(slash + 1);
    const QString folder = fullPath.left(slash + 1);
    const QString relativeFolder = relativePath.left(relativePath.lastIndexOf('/') + 1);
    for (int number = 1;; ++number) {
        const QString beside = SafePath::numbered(name, number, SafePath::kMaxWrittenNameBytes);
        if (!taken(folder + beside)) return {relativeFolder + beside, folder + beside};
    }
}

void ChatConnection::download(const QString& id, const QString& relativePath,
                              const QString& fullPath, ChatKit::Progress progress,
                              const ChatKit::Success& success, const ChatKit::Failure& failure) {
    if (!store_->isOpen() || !store_->find(id)) {
        if (failure) failure(QStringLiteral("no such message"));
        return;
    }
    const auto place = freePlace(id, relativePath, fullPath);
    const QString relative = place.first;
    const QString full = place.second;
    auto transfer = std::make_shared<Download>();
    transfer->id = id;
    transfer->path = full;
    transfer->progress = std::move(progress);
    transfer->file = std::make_unique<QSaveFile>(full);
    if (!QDir().mkpath(QFileInfo(full).absolutePath()) ||
        !transfer->file->open(QIODevice::WriteOnly)) {
        if (failure)
            failure(QStringLiteral("the file cannot be written: ") + transfer->file->errorString());
        return;
    }
    setDownloadState(id, QStringLiteral("2"));
    if (transfer->progress) transfer->progress(0.0f);
    auto fail = [this, id, transfer, failure](const QString& reason) {
        downloads_.remove(transfer->seq);
        // The temporary file goes; what was there before stays.
        transfer->file->cancelWriting();
        transfer->file.reset();
        qCInfo(lcKits) << "download failed:" << reason;
        setDownloadState(id, QStringLiteral("1"));
        if (failure) failure(reason);
    };
    transfer->seq = request(
        {{"type", "download"}, {"id", id}},
        [this, id, relative, transfer, success, fail](const QJsonObject& reply) {
            const qint64 total = qint64(reply.value("total").toDouble(-1));
            if (transfer->received != total) {
                fail(QStringLiteral("the file arrived incomplete"));
                return;
            }
            if (!transfer->file->commit()) {
                fail(QStringLiteral("the file could not be kept: ") +
                     transfer->file->errorString());
                return;
            }
            downloads_.remove(transfer->seq);
            if (std::optional<ChatMessage> record = store_->find(id)) {
                if (record->kind == ChatMessageKind::kVoice)
                    record->text = relative;
                else
                    record->localPath = relative;
                record->downloadState = QStringLiteral("0");
                store_->update(*record);
            }
            postReload();
            if (transfer->progress) transfer->progress(1.0f);
            if (success) success();
        },
        fail);
    if (!transfer->seq.isEmpty()) downloads_.insert(transfer->seq, transfer);
}

void ChatConnection::receivePart(const QJsonObject& frame) {
    const QString seq = textOf(frame.value("seq"));
    const std::shared_ptr<Download> transfer = downloads_.value(seq);
    if (!transfer || !transfer->file) return;
    const qint64 offset = qint64(frame.value("offset").toDouble(-1));
    const qint64 total = qint64(frame.value("total").toDouble(-1));
    const QByteArray data = QByteArray::fromBase64(frame.value("data").toString().toLatin1());
    const bool fits = offset == transfer->received && total >= 0 && total <= kMaxDownloadBytes &&
                      (transfer->total < 0 || total == transfer->total) &&
                      transfer->received + data.size() <= total;
    if (!fits || transfer->file->write(data) != data.size()) {
        finish(seq, nullptr, QStringLiteral("the file arrived damaged"));
        return;
    }
    transfer->total = total;
    transfer->received += data.size();
    // A download that keeps arriving is not timed out.
    if (auto it = pending_.find(seq); it != pending_.end()) it->timer->start(timeoutMs_);
    if (transfer->progress && total > 0)
        transfer->progress(float(double(transfer->received) / double(total)));
}

void ChatConnection::sendMessage(ChatMessage message, const QJsonObject& payload,
                                 const ChatKit::Success& success, const ChatKit::Failure& failure,
                                 const ChatKit::Progress& progress) {
    if (!store_->isOpen()) {
        if (failure) failure(QStringLiteral("not signed in to the chat service"));
        return;
    }
    message.direction = QStringLiteral("0");
    message.sendStatus = ChatSendStatus::kSending;
    const bool isNew = !store_->find(message.id).has_value();
    if (isNew ? !store_->insert(message) : !store_->update(message)) {
        if (failure) failure(QStringLiteral("the message could not be stored"));
        return;
    }
    postReload();
    QJsonObject frame = payload;
    frame.insert("type", "send");
    frame.insert("id", message.id);
    frame.insert("kind", message.kind);
    if (progress) progress(0.0f);
    const QString id = message.id;
    const QString seq = request(
        frame,
        [this, id, success, progress](const QJsonObject&) {
            store_->setSendStatus(id, ChatSendStatus::kSent);
            postReload();
            if (progress) progress(1.0f);
            if (success) success();
        },
        [this, id, failure](const QString& reason) {
            qCInfo(lcKits) << "message not sent:" << reason;
            store_->setSendStatus(id, ChatSendStatus::kFailed);
            postReload();
            if (failure) failure(reason);
        });
    if (auto it = pending_.find(seq); it != pending_.end()) it->isMessage = true;
}

void ChatConnection::rateInvitation(const QString& invitationId, QJsonObject frame,
                                    const ChatKit::Success& success,
                                    const ChatKit::Failure& failure) {
    const std::optional<ChatMessage> invitation = store_->find(invitationId);
    if (!invitation || invitation->kind != ChatMessageKind::kInvestigate ||
        ratings_.contains(invitationId)) {
        if (failure) failure(QStringLiteral("no survey invitation to rate"));
        return;
    }
    ratings_.insert(invitationId);
    request(
        std::move(frame),
        [this, invitationId, success](const QJsonObject&) {
            ratings_.remove(invitationId);
            if (success) success();
        },
        [this, invitationId, failure](const QString& reason) {
            qCInfo(lcKits) << "survey not rated:" << reason;
            ratings_.remove(invitationId);
            if (failure) failure(reason);
        },
        // Gone before the rating goes, so that no end of the app leaves it to be rated twice.
        [this, invitationId] {
            if (!store_->remove(invitationId))
                qCWarning(lcKits) << "a rated survey invitation could not be removed";
            postReload();
        });
}

void ChatConnection::onText(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (!document.isObject()) {
        qCWarning(lcKits) << "chat service sent something that is not a JSON object";
        return;
    }
    const QJsonObject frame = document.object();
    const QString type = frame.value("type").toString();
    if (type == "reply") {
        const QString seq = textOf(frame.value("seq"));
        if (frame.value("ok").toBool())
            finish(seq, &frame, QString());
        else if (frame.value("noSession").toBool())
            finish(seq, nullptr, ChatKit::kNoSession);
        else
            finish(seq, nullptr,
                   frame.value("reason").toString(QStringLiteral("refused by the chat service")));
    } else if (type == "chunk") {
        receivePart(frame);
    } else if (type == "message") {
        received(frame);
    } else if (type == "state") {
        const QString name = frame.value("name").toString();
        if (stateNames().contains(name)) post(name);
    }
}

void ChatConnection::received(const QJsonObject& frame) {
    if (!store_->isOpen()) return;
    ChatMessage m;
    m.id = textOf(frame.value("id"));
    if (m.id.isEmpty() || store_->find(m.id)) return;
    m.kind = frame.value("kind").toString();
    m.text = frame.value("text").toString();
    const QString time = textOf(frame.value("time"));
    m.createTime = time.isEmpty() ? QString::number(Clock::now().toMSecsSinceEpoch()) : time;
    m.direction = QStringLiteral("1");
    m.sendStatus = ChatSendStatus::kSent;
    m.voiceLength = textOf(frame.value("voiceLength"));
    m.fileName = frame.value("fileName").toString();
    m.fileSize = textOf(frame.value("fileSize"));
    m.remotePath = frame.value("url").toString();
    if (m.kind == ChatMessageKind::kFile) m.downloadState = QStringLiteral("1");
    if (!store_->insert(m)) return;
    postReload();
    // A received voice message is played from Documents: its file is fetched at once.
    if (m.kind == ChatMessageKind::kVoice) {
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + ".mp3";
        download(m.id, name, Home::documents() + "/" + name, {}, {}, {});
    }
}

void ChatConnection::finish(const QString& seq, const QJsonObject* reply, const QString& reason) {
    auto it = pending_.find(seq);
    if (it == pending_.end()) return;
    Pending pending = std::move(it.value());
    pending_.erase(it);
    outbox_.removeIf([&seq](const Outgoing& out) { return out.seq == seq; });
    pending.timer->stop();
    pending.timer->deleteLater();
    if (reply) {
        if (pending.answer) pending.answer(*reply);
    } else if (pending.failure) {
        pending.failure(reason);
    }
    if (pending.isMessage) closeAfterSignOut();
}

void ChatConnection::failAll(const QString& reason) {
    const QStringList seqs = pending_.keys();
    for (const QString& seq : seqs) finish(seq, nullptr, reason);
}

void ChatConnection::onDisconnected() {
    const bool wasSignedIn = std::exchange(signedIn_, false);
    dropWaiting(ChatKit::kConnectionDropped);
    failAll(ChatKit::kConnectionDropped);
    closeAfterSignOut();
    if (!login_) return;
    if (wasSignedIn) {
        qCInfo(lcKits) << "chat service closed the connection";
        post(ChatKit::kDisconnected);
    }
    scheduleReconnect();
}

void ChatConnection::postReload() {
    post(ChatKit::kMsgReload);
}
