// The customer-service chat of the demo world: the chat service on its own port, each user's
// conversation with it (who serves it, whether the robot greeted) kept in the data folder so
// that a restart goes on with it (a save that failed is tried again until one is kept), and the
// agent's routes, so that a person can answer as the human agent with curl. The agent's routes take
// only requests with the agent's key, made anew and printed at every start, in the header
// "Authorization: Bearer <key>". What the agent sends goes to the user named by "userId", or
// without one to the user of the newest sign-in or conversation:
//   GET  /chat/agent           what the users sent (the latest messages, without files)
//   POST /chat/agent/say       {"text": "..."} a text from the agent
//   POST /chat/agent/picture   {"url": "http://..."} a picture from the agent
//   POST /chat/agent/file      {"name": "a.pdf", "data": "<base64>"} a file from the agent
//   POST /chat/agent/online    {"online": false} whether "转人工" finds an agent
//   POST /chat/agent/end       the agent ends the conversation and asks for the survey
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "DevRoutes.h"
#include "backend/BackendLog.h"
#include "backend/ChatService.h"
#include "backend/FileStore.h"

using backend::Request;
using backend::Response;

namespace {
// The file of the data folder that keeps the users' chat conversations.
constexpr char kChatConversationsFile[] = "chat-conversations.json";

// Keeps the chat's conversations in the data folder. A save that failed (a full disk) is
// reported and tried again with the latest conversations, at intervals that double from
// kFirstRetryMs up to kLongestRetryMs, until one is kept: what the chat goes on with reaches
// the disk once there is room, and a restart goes on with it.
class ConversationFile : public QObject {
public:
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 64 * 1000;

    ConversationFile(const QString& dataDir, QObject* parent) : QObject(parent), files_(dataDir) {
        retry_.setSingleShot(true);
        connect(&retry_, &QTimer::timeout, this, &ConversationFile::save);
    }

    QJsonObject read() const {
        return files_.readObject(kChatConversationsFile, [] { return QJsonObject(); });
    }

    void keep(const QJsonObject& conversations) {
        latest_ = conversations;
        retryMs_ = kFirstRetryMs;
        save();
    }

private:
    void save() {
        if (files_.write(kChatConversationsFile, latest_)) {
            retry_.stop();
            return;
        }
        qCWarning(lcBackend).noquote()
            << "the chat's conversations were not kept; tried again in" << retryMs_ << "ms";
        retry_.start(retryMs_);
        retryMs_ = std::min(2 * retryMs_, kLongestRetryMs);
    }

    const backend::FileStore files_;
    QJsonObject latest_;
    QTimer retry_;
    int retryMs_ = kFirstRetryMs;
};

Response refused(const QString& reason) {
    return Response::json({{"ok", false}, {"reason", reason}}, 400);
}

Response done() {
    return Response::json({{"ok", true}});
}

// The user an agent's request names, or none.
QString userOf(const Request& request) {
    const QJsonValue user = request.json.value("userId");
    return user.isDouble() ? QString::number(user.toInteger()) : user.toString();
}

// A chat sign-in is taken for the user whose back-end session the connection's cookies
// carry, and, when the back end has a chat access id, with that id. One whose connection
// carries no session of that user (none, or one ended by a password change) is refused for
// want of it.
backend::ChatService::Login mayChat(const QJsonObject& login, const QNetworkRequest& handshake) {
    using Login = backend::ChatService::Login;
    const QString accessId = qEnvironmentVariable("VANTIRO_CHAT_ACCESS_ID");
    if (!accessId.isEmpty() && login.value("accessId").toString() != accessId)
        return Login::Refused;
    bool numeric = false;
    const qint64 userId = login.value("userId").toString().toLongLong(&numeric);
    if (!numeric || userId == 0) return Login::Refused;
    return DevSessions::userOfCookies(handshake.rawHeader("Cookie")) == userId ? Login::Taken
                                                                               : Login::NoSession;
}

// The agent's route `path`, answering only requests with the agent's key.
void agentRoute(backend::Server& server, const QString& path, const QByteArray& key,
                backend::Server::Handler handler) {
    server.route(path, [key, handler = std::move(handler)](const Request& request) {
        if (request.header("Authorization") != "Bearer " + key)
            return Response::json(
                {{"ok", false}, {"reason", "the agent's key: Authorization: Bearer <key>"}}, 401);
        return handler(request);
    });
}
}  // namespace

DEV_ROUTES(chatRoutes) {
    auto* chat = new backend::ChatService(&ctx.server);
    chat->setKeepsLog(false);
    chat->setLoginCheck(mayChat);
    // Sessions ended by a password change or reset end their chat sign-ins too.
    DevSessions::whenEnded(chat, [chat](qint64 userId) {
        chat->signOut(QString::number(userId), [userId](const QNetworkRequest& handshake) {
            return DevSessions::userOfCookies(handshake.rawHeader("Cookie")) == userId;
        });
    });
    if (chat->listenLocal(ctx.chatPort) == 0)
        std::fprintf(stderr, "cannot listen for the chat on 127.0.0.1:%u\n",
                     unsigned(ctx.chatPort));
    else
        std::printf("Customer-service chat on %s (set VANTIRO_CHAT_URL to it)\n",
                    qPrintable(chat->url()));

    const QByteArray key = DevSessions::randomHex(16);
    std::printf("Chat agent's key: %s\n", key.constData());
    std::fflush(stdout);

    auto* conversations = new ConversationFile(ctx.dataDir, chat);
    chat->keepConversations(conversations->read(),
                            [conversations](const QJsonObject& all) { conversations->keep(all); });

    agentRoute(ctx.server, "/chat/agent", key, [chat](const Request&) {
        QJsonArray list;
        for (const auto& entry : chat->log())
            list.append(QJsonObject{{"userId", entry.userId},
                                    {"kind", entry.frame.value("kind")},
                                    {"text", entry.frame.value("text")},
                                    {"fileName", entry.frame.value("fileName")}});
        return Response::json({{"ok", true}, {"messages", list}});
    });
    agentRoute(ctx.server, "/chat/agent/say", key, [chat](const Request& request) {
        const QString text = request.json.value("text").toString();
        if (request.method != "POST" || text.isEmpty()) return refused("POST {\"text\": ...}");
        chat->agentSay(text, userOf(request));
        return done();
    });
    agentRoute(ctx.server, "/chat/agent/picture", key, [chat](const Request& request) {
        const QString url = request.json.value("url").toString();
        if (request.method != "POST" || !(url.startsWith("http://") || url.startsWith("https://")))
            return refused("POST {\"url\": \"http://...\"}");
        chat->pushMessage({{"kind", "image"}, {"text", url}}, userOf(request));
        return done();
    });
    agentRoute(ctx.server, "/chat/agent/file", key, [chat](const Request& request) {
        const QString name = request.json.value("name").toString();
        const QByteArray data =
            QByteArray::fromBase64(request.json.value("data").toString().toLatin1());
        if (request.method != "POST" || name.isEmpty() || data.isEmpty())
            return refused("POST {\"name\": ..., \"data\": \"<base64>\"}");
        chat->pushFile(name, data, userOf(request));
        return done();
    });
    agentRoute(ctx.server, "/chat/agent/online", key, [chat](const Request& request) {
        if (request.method != "POST" || !request.json.value("online").isBool())
            return refused("POST {\"online\": true|false}");
        chat->setAgentOnline(request.json.value("online").toBool());
        return done();
    });
    agentRoute(ctx.server, "/chat/agent/end", key, [chat](const Request& request) {
        if (request.method != "POST") return refused("POST");
        chat->endSession(userOf(request));
        return done();
    });
}
