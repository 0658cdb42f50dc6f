/*
 * Runs the chat service's WebSocket side: a guarded TCP listener hands each connection to a
 * QWebSocketServer, accept() wires each new socket, and every text frame goes through handle(),
 * which logs it, applies the fault or hold, and passes it to answer() for the work of its type.
 * Replies and pushes both leave through send(), which drops a connection whose unwritten bytes
 * pass kMaxBacklogBytes and hands the frame writer the type being answered from answering_.
 * Per-connection state lives in users_, downloads_ and held_, per-user state in conversations_,
 * which goes to the keeper on each change. Downloads move forward on bytesWritten, so
 * sendPendingParts() is both started by a request and resumed as the socket drains.
 */
#include "backend/ChatService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <utility>

#include "backend/GuardedTcpServer.h"

namespace backend {

namespace {
// The largest frame taken from a kit (a picture or a file is one frame).
constexpr qint64 kMaxFrameBytes = 16LL * 1024 * 1024;
// The longest text message taken.
constexpr int kMaxTextLength = 2000;
// The bytes of a file sent in one "chunk" frame of a download.
constexpr qint64 kChunkBytes = 64 * 1024;
// The unread bytes of a connection below which the next part of a download goes out.
constexpr qint64 kDownloadWindowBytes = 4 * kChunkBytes;
// The messages a long-running service keeps for its agent.
constexpr int kTranscriptLength = 200;
// The message ids remembered to answer a message sent again as taken.
constexpr int kTakenIds = 10000;
// How often a connection is pinged: well within the listener's idle time-out.
constexpr int kPingIntervalMs = GuardedTcpServer::kIdleTimeoutMs / 3;
// The random bytes of a pushed message's id.
constexpr int kMessageIdBytes = 16;
// The keys of a user's conversation as the keeper keeps it.
constexpr char kConversationHumanServesKey[] = "humanServes";
constexpr char kConversationGreetedKey[] = "greeted";
constexpr char kConversationEndUnseenKey[] = "endUnseen";

// Joins user and message id with a newline, so one message id sent by two users gives two keys;
// takenIds() gives back everything after the first newline. A request without an id gives the user
// and the newline alone.
QString takenKey(const QString& userId, const QJsonObject& request) {
    return userId + '\n' + request.value("id").toString();
}

// A function-local static, so the list is built once, on first use.
const QStringList& messageKinds() {
    static const QStringList kinds{"text", "voice", "image", "file"};
    return kinds;
}

// A new id for a pushed message: random, so that no id tells another.
QString newMessageId() {
    // Draws kMessageIdBytes bytes from the system generator and hex-encodes them: 16 bytes become
    // 32 hex digits after "svc-".
    QByteArray random;
    for (int i = 0; i < kMessageIdBytes; ++i)
        random.append(char(QRandomGenerator::system()->bounded(256)));
    return QStringLiteral("svc-") + QString::fromLatin1(random.toHex());
}
}  // namespace

ChatService::ChatService(QObject* parent)
    : QObject(parent),
      server_(new QWebSocketServer(QStringLiteral("chat"), QWebSocketServer::NonSecureMode, this)) {
    // Defaults that setAgentGroups() and setSurveyOptions() replace.
    groups_ = QJsonArray{QJsonObject{{"name", "售前咨询"}, {"id", "1001"}},
                         QJsonObject{{"name", "售后服务"}, {"id", "1002"}},
                         QJsonObject{{"name", "提现问题"}, {"id", "1003"}}};
    surveyOptions_ = QJsonArray{QJsonObject{{"name", "非常满意"}, {"value", "5"}},
                                QJsonObject{{"name", "满意"}, {"value", "4"}},
                                QJsonObject{{"name", "一般"}, {"value", "3"}},
                                QJsonObject{{"name", "不满意"}, {"value", "1"}}};
    // Bounds the connections that wait in the WebSocket server between their handshake and
    // accept(), which takes every waiting one at each newConnection.
    server_->setMaxPendingConnections(64);
    connect(server_, &QWebSocketServer::newConnection, this, &ChatService::accept);
}

ChatService::~ChatService() {
    dropConnections();
}

// Each call makes a new listener; listener_ and url() follow the newest that listened, and a
// failed listen leaves them as they were.
quint16 ChatService::listenLocal(quint16 port) {
    // The connections are held as the HTTP server's are, within the bound of the process's
    // guarded servers; each goes to the WebSocket server for its handshake.
    auto* listener = new GuardedTcpServer(0, this);
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        delete listener;
        return 0;
    }
    // Takes every pending connection, since one newConnection can stand for several.
    connect(listener, &QTcpServer::newConnection, this, [this, listener] {
        while (QTcpSocket* socket = listener->nextPendingConnection()) {
            // Gone once closed, whether or not it became a WebSocket.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The WebSocket server does the handshake and reports the finished socket through
            // newConnection, which reaches accept().
            server_->handleConnection(socket);
        }
    });
    listener_ = listener;
    return listener->serverPort();
}

QString ChatService::url() const {
    // Reports port 0 before any listen succeeded.
    return QStringLiteral("ws://127.0.0.1:%1/chat").arg(listener_ ? listener_->serverPort() : 0);
}

void ChatService::accept() {
    while (QWebSocket* socket = server_->nextPendingConnection()) {
        // Made a child of the service so that it goes at the latest with it.
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
        // Each message goes out in one frame: the kits' reader refuses a text whose frames
        // part a character between them.
        socket->setOutgoingFrameSize(kMaxFrameBytes);
        // A signed-in user's connection is never idle for the listener, however long the
        // user says nothing: the kit answers every ping.
        auto* ping = new QTimer(socket);
        connect(ping, &QTimer::timeout, socket, [socket] { socket->ping(); });
        ping->start(kPingIntervalMs);
        sockets_.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { handle(socket, text); });
        // A drained socket sends the next parts of its downloads; see sendPendingParts().
        connect(socket, &QWebSocket::bytesWritten, this,
                [this, socket] { sendPendingParts(socket); });
        // Only the connection's state goes: the user's conversation stays in conversations_. A
        // held request of this socket is skipped at release, as held_ holds it by QPointer.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            sockets_.removeAll(socket);
            users_.remove(socket);
            downloads_.remove(socket);
            socket->deleteLater();
        });
    }
}

bool ChatService::send(QWebSocket* socket, const QJsonObject& frame) {
    // Only bytes already queued count, so the frame that passes the bound still goes out and the
    // next one drops the connection.
    if (socket->bytesToWrite() > kMaxBacklogBytes) {
        socket->abort();
        return false;
    }
    socket->sendTextMessage(
        frameWriter_ ? frameWriter_(frame, answering_)
                     : QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    return true;
}

QString ChatService::recipient(const QString& userId) const {
    // An empty id falls back to newestUser_, which stays empty until a login or a "begin";
    // socketsOf() then finds no connection.
    return userId.isEmpty() ? newestUser_ : userId;
}

QList<QWebSocket*> ChatService::socketsOf(const QString& userId) const {
    const QString user = recipient(userId);
    QList<QWebSocket*> sockets;
    // An empty user matches no connection even when some are not signed in, as users_.value() of
    // those is empty too.
    if (user.isEmpty()) return sockets;
    for (QWebSocket* socket : sockets_)
        if (users_.value(socket) == user) sockets.append(socket);
    return sockets;
}

void ChatService::reply(QWebSocket* socket, const QJsonObject& request, bool ok, QJsonObject fields,
                        const QString& reason) {
    // These overwrite any same-named fields the caller gave. A request without "seq" yields an
    // undefined value, which QJsonObject::insert() takes as a removal, so the reply carries no
    // "seq".
    fields.insert("type", "reply");
    fields.insert("seq", request.value("seq"));
    fields.insert("ok", ok);
    if (!ok) fields.insert("reason", reason);
    send(socket, fields);
}

QJsonObject ChatService::messageFrame(QJsonObject message) {
    message.insert("type", "message");
    // An id or time the caller gave is kept; the time is milliseconds since the epoch, as a
    // string.
    if (!message.contains("id")) message.insert("id", newMessageId());
    if (!message.contains("time"))
        message.insert("time", QString::number(QDateTime::currentMSecsSinceEpoch()));
    return message;
}

void ChatService::handle(QWebSocket* socket, const QString& text) {
    // Text that is not a JSON object yields an empty object: its empty type is answered "not
    // signed in" or, once signed in, "unknown request".
    const QJsonObject request = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = request.value("type").toString();
    answering_ = type;
    // Clears answering_ on every return below, so pushes of the service's own go out with an empty
    // type.
    const auto pushedNext = qScopeGuard([this] { answering_.clear(); });
    // A message sent again (its answer was lost) is answered as taken, and only once in
    // the agent's transcript.
    const bool again = type == "send" && wasTaken(socket, request);
    // The full log keeps every frame; the trimmed one keeps only new sends, without their base64
    // data, and the latest kTranscriptLength of them.
    if (keepsLog_) {
        log_.append({users_.value(socket), request});
    } else if (type == "send" && !again) {
        QJsonObject kept = request;
        kept.remove("data");
        log_.append({users_.value(socket), kept});
        if (log_.size() > kTranscriptLength) log_.removeFirst();
    }
    emit frameReceived(type);
    // Both faults come after the log, so the frame counts as received though it is never answered.
    if (fault_ == Fault::NoAnswer) return;
    if (fault_ == Fault::DropConnection) {
        socket->abort();
        return;
    }
    // Once one request of a socket waits, every later one of that socket waits behind it, whatever
    // its type, keeping the socket's order.
    const bool behindHeld = std::any_of(
        held_.cbegin(), held_.cend(), [socket](const auto& held) { return held.first == socket; });
    if (behindHeld || (!heldType_.isEmpty() && type == heldType_)) {
        held_.append({socket, request});
        return;
    }
    answer(socket, request, again);
}

void ChatService::releaseHeld() {
    // Cleared first, so that the released requests are answered, not held again.
    heldType_.clear();
    // held_ is emptied before any answer; a socket deleted meanwhile has a null pointer and is
    // skipped.
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, request] : held) {
        if (!socket) continue;
        answering_ = request.value("type").toString();
        // Whether a send was taken is decided now, not when it arrived: a resend held behind its
        // first copy finds that copy taken and is answered as taken.
        answer(socket, request, answering_ == "send" && wasTaken(socket, request));
        answering_.clear();
    }
}

void ChatService::answer(QWebSocket* socket, const QJsonObject& request, bool again) {
    const QString type = request.value("type").toString();
    if (type == "login") {
        const QString userId = request.value("userId").toString();
        // A refusal of all logins or an empty user wins before the login check runs; without a
        // check every named user signs in.
        const Login found = refusesLogin_ || userId.isEmpty() ? Login::Refused
                            : loginCheck_ ? loginCheck_(request, socket->request())
                                          : Login::Taken;
        if (found == Login::NoSession) {
            reply(socket, request, false, {{"noSession", true}},
                  QStringLiteral("no session of the back end"));
            return;
        }
        if (found == Login::Refused) {
            reply(socket, request, false, {}, QStringLiteral("sign-in refused"));
            return;
        }
        // A connection that logs in again as another user is now that user's alone.
        users_.insert(socket, userId);
        newestUser_ = userId;
        reply(socket, request, true);
        // After the reply, so the kit sees its sign-in answered before the end or state of its
        // conversation.
        tellConversation(socket, userId);
        return;
    }
    // Sends no reply; the connection stays open, no longer signed in. Only humanServes is cleared,
    // so greeted and endUnseen survive the logout.
    if (type == "logout") {
        const QString userId = users_.take(socket);
        if (!userId.isEmpty()) {
            Conversation left = conversations_.value(userId);
            left.humanServes = false;
            setConversation(userId, left);
        }
        return;
    }
    if (!users_.contains(socket)) {
        reply(socket, request, false, {}, QStringLiteral("not signed in"));
        return;
    }
    const QString userId = users_.value(socket);
    // The state before this request; the branches below compare against it, not against what they
    // set.
    const Conversation conversation = conversations_.value(userId);
    if (type == "groups") {
        reply(socket, request, true, {{"groups", groups_}});
    } else if (type == "begin") {
        newestUser_ = userId;
        // Hands the user back to the robot, clears an unseen end and marks them greeted; the robot
        // greets below only if they were not greeted before, so a second "begin" greets no more.
        setConversation(userId, {false, true, false});
        reply(socket, request, true, {{"survey", offersSurvey_}});
        send(socket, {{"type", "state"}, {"name", "robotService"}});
        if (robotAnswers_ && !conversation.greeted)
            send(socket,
                 messageFrame(
                     {{"kind", "text"},
                      {"text",
                       "您好，我是机器人客服，请问有什么可以帮您？需要人工服务请点击“转人工”。"}}));
    } else if (type == "send") {
        const QString kind = request.value("kind").toString();
        const QString body = request.value("text").toString();
        const bool wellFormed = messageKinds().contains(kind) &&
                                !request.value("id").toString().isEmpty() &&
                                (kind != "text" || body.size() <= kMaxTextLength) &&
                                (kind == "text" || !request.value("data").toString().isEmpty());
        // Before the refusals: a resend of a taken id is answered as taken even when malformed or
        // while messages are refused.
        if (again) {
            reply(socket, request, true);
            return;
        }
        if (refusesMessages_ || !wellFormed) {
            reply(socket, request, false, {}, QStringLiteral("message refused"));
            return;
        }
        // Taken before the DropAnswer fault drops the connection, so the kit's resend after
        // reconnecting is answered as taken.
        take(socket, request);
        if (fault_ == Fault::DropAnswer) {
            socket->abort();
            return;
        }
        reply(socket, request, true);
        // Answers only texts, and only while the robot served the conversation when this request
        // came.
        if (kind == "text" && robotAnswers_ && !conversation.humanServes) robotAnswer(socket, body);
    } else if (type == "surveyOptions") {
        reply(socket, request, true, {{"options", surveyOptions_}});
    } else if (type == "survey") {
        reply(socket, request, true);
    } else if (type == "leave") {
        // A left message needs its text and one way to call back.
        const bool complete = !request.value("message").toString().isEmpty() &&
                              (!request.value("phone").toString().isEmpty() ||
                               !request.value("email").toString().isEmpty());
        // When the message is incomplete the reason is "incomplete", even while messages are
        // refused.
        if (refusesMessages_ || !complete) {
            reply(socket, request, false, {},
                  complete ? QStringLiteral("message refused") : QStringLiteral("incomplete"));
            return;
        }
        reply(socket, request, true);
    } else if (type == "download") {
        sendFileParts(socket, request);
    } else if (type == "transfer") {
        // Refused only when handing over is needed and no agent is online; a user already served
        // by the agent gets the states again without the greeting.
        if (!conversation.humanServes && !agentOnline_) {
            reply(socket, request, false, {}, QStringLiteral("no agent online"));
            return;
        }
        setConversation(userId, {true, conversation.greeted, false});
        reply(socket, request, true);
        send(socket, {{"type", "state"}, {"name", "CustomOnline"}});
        send(socket, {{"type", "state"}, {"name", "customClaim"}});
        if (!conversation.humanServes)
            send(socket, messageFrame({{"kind", "text"}, {"text", "您好，人工客服为您服务。"}}));
    } else {
        reply(socket, request, false, {}, QStringLiteral("unknown request"));
    }
}

bool ChatService::wasTaken(QWebSocket* socket, const QJsonObject& request) const {
    return users_.contains(socket) && taken_.contains(takenKey(users_.value(socket), request));
}

void ChatService::take(QWebSocket* socket, const QJsonObject& request) {
    const QString key = takenKey(users_.value(socket), request);
    taken_.insert(key);
    takenOrder_.append(key);
    // Bounded to kTakenIds: when the 10001st key comes, the oldest leaves taken_, and a resend of
    // it later is taken as new. take() runs only when the key is not in taken_, so takenOrder_
    // holds each key once.
    if (takenOrder_.size() > kTakenIds) taken_.remove(takenOrder_.takeFirst());
}

QStringList ChatService::takenIds() const {
    QStringList ids;
    for (const QString& key : takenOrder_) ids.append(key.section('\n', 1));
    return ids;
}

void ChatService::robotAnswer(QWebSocket* socket, const QString& text) {
    QString answer;
    // The first keyword the text contains chooses the answer, else the fallback.
    if (text.contains("提现"))
        answer = QStringLiteral("提现申请一般在 1-3 个工作日内到账，请在“我的钱包”中查看进度。");
    else if (text.contains("任务"))
        answer = QStringLiteral("任务可在“任务大厅”中领取，提交工单后等待审核即可。");
    else
        answer = QStringLiteral("抱歉，机器人还不能回答这个问题，请点击“转人工”联系人工客服。");
    send(socket, messageFrame({{"kind", "text"}, {"text", answer}}));
}

void ChatService::agentSay(const QString& text, const QString& userId) {
    pushMessage({{"kind", "text"}, {"text", text}}, userId);
}

void ChatService::pushMessage(QJsonObject message, const QString& userId) {
    // Built once, so every connection of the user gets the same id and time.
    const QJsonObject frame = messageFrame(std::move(message));
    for (QWebSocket* socket : socketsOf(userId)) send(socket, frame);
}

void ChatService::sendFileParts(QWebSocket* socket, const QJsonObject& request) {
    // Another user's file is no file of this one's.
    const auto file = files_.constFind(request.value("id").toString());
    // An unknown id and another user's file give the same refusal.
    if (file == files_.cend() || file->userId != users_.value(socket)) {
        reply(socket, request, false, {}, QStringLiteral("no such file"));
        return;
    }
    // Queued behind the socket's earlier downloads, which finish first.
    downloads_[socket].append({request, file->data});
    sendPendingParts(socket);
}

void ChatService::sendPendingParts(QWebSocket* socket) {
    // The parts answer the download, also when they go out later.
    const QString wasAnswering = std::exchange(answering_, QStringLiteral("download"));
    const auto restore = qScopeGuard([&] { answering_ = wasAnswering; });
    // Sends while fewer than four chunks' bytes wait. For a 150 KiB file: chunks at offsets 0,
    // 65536 and 131072, then the reply with total 153600. An empty file gets only the reply, with
    // total 0.
    while (downloads_.contains(socket) && socket->bytesToWrite() < kDownloadWindowBytes) {
        QList<Download>& queue = downloads_[socket];
        Download& download = queue.first();
        const qint64 total = download.data.size();
        // A finished download is replied to and removed, and the loop goes on to the socket's next
        // one.
        if (download.offset >= total) {
            const QJsonObject request = download.request;
            queue.removeFirst();
            if (queue.isEmpty()) downloads_.remove(socket);
            reply(socket, request, true, {{"total", double(total)}});
            continue;
        }
        const qint64 offset = download.offset;
        // Moved before the send, so the last chunk may leave offset past total; the check above
        // catches that as finished.
        download.offset += kChunkBytes;
        const QJsonObject part{
            {"type", "chunk"},
            {"seq", download.request.value("seq")},
            {"offset", double(offset)},
            {"total", double(total)},
            {"data", QString::fromLatin1(download.data.mid(offset, kChunkBytes).toBase64())}};
        // A drop or the DropDownload fault ends every download of the socket, not only this one.
        if (!send(socket, part) || fault_ == Fault::DropDownload) {
            downloads_.remove(socket);
            socket->abort();
            return;
        }
    }
}

void ChatService::pushFile(const QString& name, const QByteArray& data, const QString& userId) {
    const QString id = newMessageId();
    // Kept under the recipient at push time. With no user yet, that is an empty user, whom no
    // signed-in connection matches, and the message reaches nobody.
    files_.insert(id, {recipient(userId), data});
    // A file with anything in it reads at least "1 KB".
    const double kilobytes = data.isEmpty() ? 0.0 : std::max(data.size() / 1024.0, 1.0);
    const QString size = data.size() < 1024 * 1024
                             ? QString::asprintf("%.f KB", kilobytes)
                             : QString::asprintf("%.1f MB", data.size() / (1024.0 * 1024.0));
    pushMessage(
        {{"id", id}, {"kind", "file"}, {"text", name}, {"fileName", name}, {"fileSize", size}},
        userId);
}

void ChatService::pushVoice(const QByteArray& mp3, int seconds, const QString& userId) {
    const QString id = newMessageId();
    files_.insert(id, {recipient(userId), mp3});
    // The length goes as a string of whole seconds; the MP3 is downloaded by the message's id as a
    // file is.
    pushMessage({{"id", id}, {"kind", "voice"}, {"voiceLength", QString::number(seconds)}}, userId);
}

void ChatService::pushState(const QString& name, const QString& userId) {
    for (QWebSocket* socket : socketsOf(userId)) send(socket, {{"type", "state"}, {"name", name}});
}

void ChatService::endSession(const QString& userId) {
    const QString user = recipient(userId);
    const QList<QWebSocket*> sockets = socketsOf(user);
    // Without a connection of the user's the end waits for their next sign-in.
    setConversation(user, {false, false, sockets.isEmpty()});
    for (QWebSocket* socket : sockets) sendEnd(socket);
}

void ChatService::sendEnd(QWebSocket* socket) {
    send(socket, {{"type", "state"}, {"name", "customsrvfinish"}});
    send(socket, messageFrame({{"kind", "investigate"}, {"text", "请对本次服务进行评价"}}));
    send(socket, {{"type", "state"}, {"name", "customsrvInvestigate"}});
}

void ChatService::tellConversation(QWebSocket* socket, const QString& userId) {
    const Conversation conversation = conversations_.value(userId);
    if (conversation.endUnseen) {
        // Removes the user's whole entry, humanServes included, before sending the end.
        setConversation(userId, {});
        sendEnd(socket);
    } else if (conversation.humanServes) {
        send(socket, {{"type", "state"}, {"name", "CustomOnline"}});
    }
}

void ChatService::keepConversations(const QJsonObject& kept, ConversationKeeper keep) {
    conversations_.clear();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        const QJsonObject fields = it.value().toObject();
        const Conversation conversation{fields.value(kConversationHumanServesKey).toBool(),
                                        fields.value(kConversationGreetedKey).toBool(),
                                        fields.value(kConversationEndUnseenKey).toBool()};
        // Entries without a user or with every flag false are skipped, as setConversation() keeps
        // none of them. The keeper is not called here.
        if (!it.key().isEmpty() && conversation != Conversation{})
            conversations_.insert(it.key(), conversation);
    }
    keepConversations_ = std::move(keep);
}

void ChatService::setConversation(const QString& userId, Conversation conversation) {
    // An unchanged conversation does not reach the keeper.
    if (userId.isEmpty() || conversations_.value(userId) == conversation) return;
    if (conversation == Conversation{})
        conversations_.remove(userId);
    else
        conversations_.insert(userId, conversation);
    if (!keepConversations_) return;
    // The keeper gets every user's conversation at each change, not just the one changed.
    QJsonObject all;
    for (auto it = conversations_.cbegin(); it != conversations_.cend(); ++it)
        all.insert(it.key(), QJsonObject{{kConversationHumanServesKey, it->humanServes},
                                         {kConversationGreetedKey, it->greeted},
                                         {kConversationEndUnseenKey, it->endUnseen}});
    keepConversations_(all);
}

void ChatService::dropConnections() {
    // A copy, since the disconnected handler removes sockets from sockets_.
    const auto sockets = sockets_;
    for (QWebSocket* socket : sockets) socket->abort();
}

void ChatService::signOut(const QString& userId,
                          const std::function<bool(const QNetworkRequest& handshake)>& keeps) {
    const auto sockets = sockets_;
    for (QWebSocket* socket : sockets) {
        // An empty id signs out nobody.
        if (userId.isEmpty() || users_.value(socket) != userId) continue;
        if (keeps && keeps(socket->request())) continue;
        // Taken off first, so whatever the socket sends before it closes is answered "not signed
        // in".
        users_.remove(socket);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("signed out"));
    }
}

QList<QJsonObject> ChatService::frames(const QString& type) const {
    QList<QJsonObject> list;
    // Without the full log only "send" frames are kept, so the other types give none.
    for (const Entry& entry : log_)
        if (entry.frame.value("type").toString() == type) list.append(entry.frame);
    return list;
}

}  // namespace backend
