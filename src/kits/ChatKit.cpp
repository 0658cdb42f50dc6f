/*
 * The app-facing chat kit: a single lazily created object that owns the message store and a thread
 * on which the ChatConnection lives. Each call that talks to the service checks its input and
 * builds its message on the caller's thread, then posts the rest to the kit's thread with
 * onKitThread. Files and pictures are read, encoded and base64-packed there too, so callbacks from
 * that work run on the kit's thread. Early refusals call `failure` at once on the caller's thread.
 * Reads of messages go straight to the shared store from the caller's thread, with no trip through
 * the connection.
 */
#include "kits/ChatKit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QThread>
#include <QUuid>

#include "kits/ChatConnection.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Home.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/Singletons.h"
#include "platform/Window.h"

// Names the kit posts to the notification centre and reasons it gives failures; isUnreachable
// compares reasons by their text, so a caller must pass these same strings.
const QString ChatKit::kLoginSucceed = QStringLiteral("customLoginSucceed");
const QString ChatKit::kLoginErrorUser = QStringLiteral("customLoginErrorUser");
const QString ChatKit::kMsgReload = QStringLiteral("chatMsgReload");
const QString ChatKit::kRobotService = QStringLiteral("robotService");
const QString ChatKit::kCustomOnline = QStringLiteral("CustomOnline");
const QString ChatKit::kCustomClaim = QStringLiteral("customClaim");
const QString ChatKit::kCustomOffline = QStringLiteral("CustomOffline");
const QString ChatKit::kCustomFinish = QStringLiteral("customsrvfinish");
const QString ChatKit::kInvestigate = QStringLiteral("customsrvInvestigate");
const QString ChatKit::kDisconnected = QStringLiteral("chatDisconnected");
const QString ChatKit::kReconnected = QStringLiteral("chatReconnected");
const QString ChatKit::kSessionRefused = QStringLiteral("chatSessionRefused");
const QString ChatKit::kNotConnected = QStringLiteral("not connected to the chat service");
const QString ChatKit::kConnectionDropped =
    QStringLiteral("the connection to the chat service dropped");
const QString ChatKit::kNoAnswer = QStringLiteral("the chat service did not answer");
const QString ChatKit::kNoSession =
    QStringLiteral("the chat service wants a session of the back end");
const QString ChatKit::kFileTooLarge = QStringLiteral("the file is larger than 10 MiB");
const QString ChatKit::kFileMissing = QStringLiteral("the file cannot be read");

namespace {
// Used when VANTIRO_CHAT_TIMEOUT_MS is unset, not a number or not positive: "0" or "-5" both give
// 10000.
constexpr int kDefaultTimeoutMs = 10000;

// Returns a reference to one function-local slot, so sharedInstance can fill it and
// resetForTesting can empty it.
ChatKit*& instance() {
    static ChatKit* kit = nullptr;
    return kit;
}

// Message ids, in the 36-character form without braces; sendImage also uses one as the picture's
// file name.
QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A message's createTime: milliseconds since the epoch, as decimal text, read from Clock.
QString nowText() {
    return QString::number(Clock::now().toMSecsSinceEpoch());
}

// Array entries that are not objects are skipped; a value that is not an array gives an empty
// list.
QList<QVariantMap> mapsOf(const QJsonValue& value) {
    QList<QVariantMap> list;
    for (const auto& item : value.toArray())
        if (item.isObject()) list.append(item.toObject().toVariantMap());
    return list;
}

// The request that rates the service with a survey's option.
QJsonObject surveyFrame(const QString& name, const QString& value) {
    return {{"type", "survey"}, {"name", name}, {"value", value}};
}

// The full path of a path relative to Documents, or an empty text when it leaves the folder.
QString documentPath(const QString& relativePath) {
    // Both sides are cleaned, so ".." steps collapse before the prefix test: "a/../../x" cleans to
    // a path beside Documents and is refused. The trailing "/" keeps a sibling such as
    // "Documents2" from passing. An empty path would clean to Documents itself and is refused too,
    // as is an embedded NUL.
    const QString documents = QDir::cleanPath(Home::documents());
    QString path = QDir::cleanPath(documents + "/" + relativePath);
    if (relativePath.isEmpty() || relativePath.contains(QChar(0)) ||
        !path.startsWith(documents + "/"))
        return QString();
    return path;
}

// The bytes of a file in Documents named by a relative path; without them the reason:
// the path leaves the folder or the file is missing (kFileMissing), or it is too large.
std::optional<QByteArray> documentBytes(const QString& relativePath, QString* reason = nullptr) {
    const QString path = documentPath(relativePath);
    QFile file(path);
    // Size is checked before opening, so a file over the limit is never read, and that case
    // reports kFileTooLarge rather than kFileMissing.
    if (!path.isEmpty() && file.size() > ChatKit::kMaxFileBytes) {
        if (reason) *reason = ChatKit::kFileTooLarge;
        return std::nullopt;
    }
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (reason) *reason = ChatKit::kFileMissing;
        return std::nullopt;
    }
    return file.readAll();
}

// Why documentBytes would give no bytes for the file (kFileMissing, kFileTooLarge), found
// without reading it; empty when it would give them.
QString documentRefusal(const QString& relativePath) {
    // Makes the same checks as documentBytes from metadata only, so callers can refuse on their
    // own thread without reading. The kit's thread still goes through documentBytes, whose result
    // decides.
    const QString path = documentPath(relativePath);
    const QFileInfo info(path);
    // A directory or a path outside Documents both count as missing.
    if (path.isEmpty() || !info.isFile()) return ChatKit::kFileMissing;
    if (info.size() > ChatKit::kMaxFileBytes) return ChatKit::kFileTooLarge;
    return QString();
}

// The picture as the JPEG file the message names in Documents; its bytes, or none with
// the reason.
std::optional<QByteArray> keepPicture(const QImage& image, const QString& path, QString* reason) {
    // Encodes at quality 80 into memory first, so the same bytes are both written to disk and
    // sent, without reading the file back.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 80)) {
        *reason = QStringLiteral("not a picture");
        return std::nullopt;
    }
    // Written whole or not at all: a failed write leaves no part of a picture behind.
    QSaveFile file(path);
    // A short write counts as failure; only commit() puts the file in place, and cancelWriting()
    // discards the partial write after any failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit()) {
        *reason = QStringLiteral("the picture could not be kept: ") + file.errorString();
        file.cancelWriting();
        return std::nullopt;
    }
    return jpeg;
}
}  // namespace

// Created on first use and registered with Singletons, so a reset deletes it and the next call
// builds a fresh kit with a new thread and store.
ChatKit* ChatKit::sharedInstance() {
    if (!instance()) {
        instance() = new ChatKit();
        Singletons::registerReset(&ChatKit::resetForTesting);
    }
    return instance();
}

void ChatKit::resetForTesting() {
    // The slot is emptied before the destructor runs.
    delete std::exchange(instance(), nullptr);
}

// The store is shared: the connection writes it on the kit's thread, and the kit's read calls use
// it from the caller's.
ChatKit::ChatKit() : store_(std::make_shared<ChatMessageStore>()) {
    // The centre lives on the GUI thread; make sure it exists before the kit posts.
    NotificationCenter::defaultCenter();
    bool ok = false;
    const int timeout = Settings::value("VANTIRO_CHAT_TIMEOUT_MS").toInt(&ok);
    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("ChatKit"));
    // The timeout is fixed for the connection's life; changing the setting later has no effect on
    // this kit.
    connection_ = new ChatConnection(store_, ok && timeout > 0 ? timeout : kDefaultTimeoutMs);
    // Moved before the thread starts, so every queued call and timer of the connection runs on the
    // kit's thread.
    connection_->moveToThread(thread_);
    thread_->start();
    // Each time the app becomes active the connection is asked to reconnect; ChatConnection
    // decides whether anything is down.
    connect(&Application::shared(), &Application::becameActive, this, &ChatKit::reconnectNow);
}

bool ChatKit::isUnreachable(const QString& reason) {
    // Reasons are compared by text, so only the exact kNotConnected and kConnectionDropped strings
    // count as unreachable.
    return reason == kNotConnected || reason == kConnectionDropped;
}

void ChatKit::reconnectNow() {
    onKitThread([](ChatConnection& c) { c.reconnectNow(); });
}

ChatKit::~ChatKit() {
    ChatConnection* connection = connection_;
    // Deleted on its own thread, and blocking so that it is gone before the thread quits. This
    // must not run on the kit's thread, where a blocking queued call would wait on itself.
    QMetaObject::invokeMethod(
        connection, [connection] { delete connection; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
}

void ChatKit::onKitThread(std::function<void(ChatConnection&)> work) {
    ChatConnection* connection = connection_;
    // Queued calls run one after another on the kit's thread, in the order they were posted, so
    // one caller's sign-in precedes its later requests.
    QMetaObject::invokeMethod(
        connection, [connection, work = std::move(work)] { work(*connection); },
        Qt::QueuedConnection);
}

void ChatKit::registerUser(const QString& accessId, const QString& userName,
                           const QString& userId) {
    // The user id names the user's folder: a decimal number only.
    bool numeric = !userId.isEmpty();
    // Accepts ASCII digits only: isDigit alone would also pass other scripts' digits. For example,
    // "" or "12a" posts kLoginErrorUser and nothing is sent.
    for (QChar c : userId) numeric = numeric && c.isDigit() && c.unicode() < 128;
    if (!numeric) {
        NotificationCenter::defaultCenter().post(kLoginErrorUser);
        return;
    }
    // One store per user id, so two users never share messages.
    const QString storePath = Home::path() + "/Library/ChatKit/" + userId + "/messages.sqlite";
    // The service address comes from VANTIRO_CHAT_URL, falling back to a local address.
    const QUrl url(Settings::value("VANTIRO_CHAT_URL", QStringLiteral("ws://127.0.0.1:8081/chat")));
    const QJsonObject login{
        {"type", "login"}, {"accessId", accessId}, {"userName", userName}, {"userId", userId}};
    onKitThread([url, storePath, login](ChatConnection& c) { c.signIn(url, storePath, login); });
}

void ChatKit::agentGroups(const ListSuccess& success, const Failure& failure) {
    onKitThread([success, failure](ChatConnection& c) {
        c.request(
            {{"type", "groups"}},
            [success](const QJsonObject& reply) {
                // The reply's "groups" entries reach `success` as maps; see mapsOf for what is
                // skipped.
                if (success) success(mapsOf(reply.value("groups")));
            },
            failure);
    });
}

void ChatKit::beginSession(const QString& peerId, const std::function<void(bool)>& success,
                           const Failure& failure) {
    onKitThread([peerId, success, failure](ChatConnection& c) {
        c.request(
            {{"type", "begin"}, {"peerId", peerId}},
            [success](const QJsonObject& reply) {
                // A missing or non-boolean "survey" gives false.
                if (success) success(reply.value("survey").toBool());
            },
            failure);
    });
}

void ChatKit::logout() {
    onKitThread([](ChatConnection& c) { c.signOut(); });
}

void ChatKit::sessionBack() {
    onKitThread([](ChatConnection& c) { c.sessionBack(); });
}

void ChatKit::sessionNotBack() {
    onKitThread([](ChatConnection& c) { c.sessionNotBack(); });
}

void ChatKit::noSessionComing() {
    onKitThread([](ChatConnection& c) { c.noSessionComing(); });
}

bool ChatKit::isSignedIn() const {
    // Signed in is judged by whether the store is open, which can be read from any thread, not by
    // the connection's own flag.
    return store_->isOpen();
}

qint64 ChatKit::queuedBytes() const {
    return connection_->queuedBytes();
}

QList<ChatMessage> ChatKit::newestMessages(int count) const {
    return store_->newest(count);
}

std::optional<ChatMessage> ChatKit::message(const QString& id) const {
    return store_->find(id);
}

std::function<std::optional<QString>()> ChatKit::textReader(const QString& id) const {
    // The reader holds its own reference to the store, so it stays usable after the kit is reset.
    return
        [store = std::shared_ptr<const ChatMessageStore>(store_), id] { return store->textOf(id); };
}

std::optional<QList<ChatMessage>> ChatKit::messagesBefore(const QString& id, int count) const {
    return store_->olderThan(id, count);
}

std::optional<QList<ChatMessage>> ChatKit::messagesAfter(const QString& id, int count) const {
    return store_->newerThan(id, count);
}

quint64 ChatKit::storeRevision() const {
    return store_->revision();
}

std::optional<QList<ChatMessageStore::Change>> ChatKit::changedSince(quint64 revision,
                                                                     quint64* now) const {
    return store_->changedSince(revision, now);
}

ChatMessageStore::Hold ChatKit::holdStoreIfFree() const {
    return ChatMessageStore::Hold(*store_);
}

void ChatKit::removeMessage(const QString& id) {
    store_->remove(id);
}

QString ChatKit::storePath() const {
    return store_->path();
}

// Built on the caller's thread, so the id and createTime are fixed at the moment of the call.
void ChatKit::sendText(const QString& text, const Success& success, const Failure& failure) {
    ChatMessage m;
    m.id = newId();
    m.kind = ChatMessageKind::kText;
    m.text = text;
    m.createTime = nowText();
    onKitThread([m, success, failure](ChatConnection& c) {
        c.sendMessage(m, {{"text", m.text}}, success, failure);
    });
}

void ChatKit::sendImage(const QImage& image, const Success& success, const Failure& failure) {
    // A null image fails at once on the caller's thread; nothing is stored.
    if (image.isNull()) {
        if (failure) failure(QStringLiteral("not a picture"));
        return;
    }
    ChatMessage m;
    m.id = newId();
    m.kind = ChatMessageKind::kImage;
    // The picture lies in Documents as "<id>.jpg", and the message's text holds that relative
    // name.
    m.text = m.id + ".jpg";
    m.createTime = nowText();
    const QString path = Home::documents() + "/" + m.text;
    // Encoding, writing and packing the picture take the kit's thread, not the caller's.
    onKitThread([m, image, path, success, failure](ChatConnection& c) {
        QString reason;
        const std::optional<QByteArray> jpeg = keepPicture(image, path, &reason);
        if (!jpeg) {
            if (failure) failure(reason);
            return;
        }
        c.sendMessage(m, {{"data", QString::fromLatin1(jpeg->toBase64())}}, success, failure);
    });
}

void ChatKit::sendVoice(const QString& mp3Name, const QString& duration, const Success& success,
                        const Failure& failure) {
    // A quick refusal on the caller's thread; the kit's thread checks again, since the file may
    // change in between.
    if (!documentRefusal(mp3Name).isEmpty()) {
        if (failure) failure(QStringLiteral("no recording named ") + mp3Name);
        return;
    }
    ChatMessage m;
    m.id = newId();
    m.kind = ChatMessageKind::kVoice;
    m.text = mp3Name;
    m.voiceLength = duration;
    m.createTime = nowText();
    // The recording is read and packed on the kit's thread.
    onKitThread([m, success, failure](ChatConnection& c) {
        const auto bytes = documentBytes(m.text);
        // An empty recording is refused as well, which the metadata check above lets through.
        if (!bytes || bytes->isEmpty()) {
            if (failure) failure(QStringLiteral("no recording named ") + m.text);
            return;
        }
        c.sendMessage(
            m, {{"data", QString::fromLatin1(bytes->toBase64())}, {"duration", m.voiceLength}},
            success, failure);
    });
}

QString ChatKit::sendFile(const QString& name, const QString& path, const QString& size,
                          const Progress& progress, const Success& success,
                          const Failure& failure) {
    // An empty id means refused at once; otherwise the new message's id comes back before it is
    // stored or sent.
    if (const QString reason = documentRefusal(path); !reason.isEmpty()) {
        if (failure) failure(reason);
        return QString();
    }
    ChatMessage m;
    m.id = newId();
    m.kind = ChatMessageKind::kFile;
    m.text = path;
    m.localPath = path;
    m.fileName = name;
    m.fileSize = size;
    m.createTime = nowText();
    // The file is read and packed on the kit's thread.
    onKitThread([m, progress, success, failure](ChatConnection& c) {
        const auto bytes = documentBytes(m.localPath);
        if (!bytes) {
            if (failure) failure(QStringLiteral("no file at ") + m.localPath);
            return;
        }
        c.sendMessage(m,
                      {{"data", QString::fromLatin1(bytes->toBase64())},
                       {"fileName", m.fileName},
                       {"fileSize", m.fileSize}},
                      success, failure, progress);
    });
    return m.id;
}

void ChatKit::downloadFile(const ChatMessage& message, const QString& path,
                           const Progress& progress, const Success& success,
                           const Failure& failure) {
    const QString full = documentPath(path);
    // The target must stay within Documents, and only file messages are downloaded; anything else
    // fails on the caller's thread.
    if (full.isEmpty() || message.kind != ChatMessageKind::kFile) {
        if (failure) failure(QStringLiteral("no file to download to ") + path);
        return;
    }
    const QString id = message.id;
    // The same place as `full`, named alike to its last part.
    const QString relative = QDir::cleanPath(path);
    onKitThread([id, relative, full, progress, success, failure](ChatConnection& c) {
        c.download(id, relative, full, progress, success, failure);
    });
}

void ChatKit::resendMessage(const ChatMessage& message, const Success& success,
                            const Failure& failure) {
    // The stored record is used, not the caller's copy: only an own message ("0") whose send
    // failed qualifies.
    const auto stored = store_->find(message.id);
    if (!stored || stored->direction != "0" || stored->sendStatus != ChatSendStatus::kFailed) {
        if (failure) failure(QStringLiteral("no failed message to send again"));
        return;
    }
    // A file of the message is read and packed on the kit's thread.
    onKitThread([m = *stored, success, failure](ChatConnection& c) {
        QJsonObject payload;
        if (m.kind == ChatMessageKind::kText) {
            payload.insert("text", m.text);
        } else {
            const auto bytes =
                documentBytes(m.kind == ChatMessageKind::kFile ? m.localPath : m.text);
            if (!bytes) {
                if (failure) failure(QStringLiteral("the message's file is gone"));
                return;
            }
            payload.insert("data", QString::fromLatin1(bytes->toBase64()));
            if (m.kind == ChatMessageKind::kVoice) payload.insert("duration", m.voiceLength);
            if (m.kind == ChatMessageKind::kFile) {
                payload.insert("fileName", m.fileName);
                payload.insert("fileSize", m.fileSize);
            }
        }
        c.sendMessage(m, payload, success, failure);
    });
}

void ChatKit::surveyOptions(const ListSuccess& success, const Failure& failure) {
    onKitThread([success, failure](ChatConnection& c) {
        c.request(
            {{"type", "surveyOptions"}},
            [success](const QJsonObject& reply) {
                if (success) success(mapsOf(reply.value("options")));
            },
            failure);
    });
}

void ChatKit::submitSurvey(const QString& name, const QString& value, const Success& success,
                           const Failure& failure) {
    onKitThread([name, value, success, failure](ChatConnection& c) {
        // Unlike rateInvitation, a plain survey is tied to no invitation in the store.
        c.request(
            surveyFrame(name, value),
            [success](const QJsonObject&) {
                if (success) success();
            },
            failure);
    });
}

void ChatKit::rateInvitation(const QString& invitationId, const QString& name, const QString& value,
                             const Success& success, const Failure& failure) {
    onKitThread([invitationId, name, value, success, failure](ChatConnection& c) {
        // Goes through the connection so the invitation leaves the store as the frame goes out,
        // once only.
        c.rateInvitation(invitationId, surveyFrame(name, value), success, failure);
    });
}

void ChatKit::leaveMessage(const QString& peerId, const QString& phone, const QString& email,
                           const QString& message, const Success& success, const Failure& failure) {
    // Captures every argument by value, including both callbacks.
    onKitThread([=](ChatConnection& c) {
        c.request(
            {{"type", "leave"},
             {"peerId", peerId},
             {"phone", phone},
             {"email", email},
             {"message", message}},
            [success](const QJsonObject&) {
                if (success) success();
            },
            failure);
    });
}

void ChatKit::transferToHuman(const Success& success, const Failure& failure) {
    onKitThread([success, failure](ChatConnection& c) {
        // The reply's content is ignored; only its arrival counts as success.
        c.request(
            {{"type", "transfer"}},
            [success](const QJsonObject&) {
                if (success) success();
            },
            failure);
    });
}
