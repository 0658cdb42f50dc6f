#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

class QNetworkRequest;
class QWebSocket;
class QWebSocketServer;

namespace backend {

class GuardedTcpServer;

// The customer-service chat service that the app's chat kit talks to: a WebSocket server
// on 127.0.0.1 taking one JSON object per text frame. Its connections are bounded and
// closed when idle as the HTTP server's are (see GuardedTcpServer); it pings each one, so
// that a user who says nothing for long stays connected.
//
// Requests carry a "type" and a "seq" and get one {"type": "reply", "seq", "ok", ...}:
// "login" (accessId, userName, userId; refused with "noSession": true when the connection
// did not carry the back end's session the login check asks for), "groups",
// "begin" (peerId; answers "survey"),
// "send" (id, kind, text or base64 data; a message id the user sent before is answered
// as taken without being taken again), "surveyOptions", "survey" (name, value),
// "download" (id of a file or voice message the service pushed: answered by "chunk" frames
// {seq, offset, total, data} and then the reply with "total"),
// "transfer" (to a human agent; refused while none is online), "leave" (peerId, phone,
// email, message: a left message) and "logout". The service
// pushes {"type": "message", id, kind, text, time, ...} and {"type": "state", name}.
// A robot answers every text until the user is handed to a human agent, whose part is
// played through agentSay() (the dev back end's agent routes, or a test); the robot greets
// a user once a conversation, not at every "begin" of it. Each user's conversation is their
// own: who serves it (the robot or the human agent), whether the robot greeted them and
// whether its end reached them, which a "begin", a "transfer" or a "logout" changes for that
// user alone, and which a restart keeps when the service is given somewhere to keep it
// (keepConversations()). A "transfer" of a user the human agent serves already is answered
// as taken, without a second greeting. After the reply to a "login" the service tells the
// conversation: the end and the survey prompt that found no connection of the user's then,
// or "CustomOnline" while the human agent serves it; only a "transfer" hands the user to
// the agent.
// What the service pushes goes to one user's connections alone: the user named, or else the
// user of the newest sign-in or conversation. The ids of pushed messages are drawn at random,
// so they are never those of an earlier run and cannot be guessed from one another; a file
// or voice message is downloaded only by the user it was pushed to. A download's parts go
// out as the connection takes them; a connection whose unread frames pass kMaxBacklogBytes
// is dropped.
class ChatService : public QObject {
    Q_OBJECT
public:
    // DropDownload closes the connection after the first part of a download; DropAnswer
    // takes a sent message and closes the connection instead of answering.
    enum class Fault { None, NoAnswer, DropConnection, DropDownload, DropAnswer };
    struct Entry {
        QString userId;
        QJsonObject frame;  // what the user's kit sent
    };
    // What a login check finds of a "login" frame: it signs in, it is refused, or it is
    // refused for want of the back end's session (the connection carried none, or an ended
    // one), which a new sign-in of the app to the back end brings.
    enum class Login { Taken, Refused, NoSession };
    // Decides whether a "login" frame may sign in (by default every one naming a user may),
    // given the request that opened its connection (with the cookies the client sent).
    using LoginCheck =
        std::function<Login(const QJsonObject& login, const QNetworkRequest& handshake)>;
    // Writes a frame as the text that goes out (by default its compact JSON); a fuzz run
    // makes hostile ones. `answering` is the type of the request being answered, empty for
    // what the service pushes of its own.
    using FrameWriter = std::function<QString(const QJsonObject& frame, const QString& answering)>;
    // Keeps the users' conversations, as an object of user ids (see keepConversations()).
    using ConversationKeeper = std::function<void(const QJsonObject& conversations)>;
    // The most kept for a connection that does not read.
    static constexpr qint64 kMaxBacklogBytes = 64LL * 1024 * 1024;

    explicit ChatService(QObject* parent = nullptr);
    ~ChatService() override;

    // Listens on 127.0.0.1 (a free port when 0); returns the port, 0 on failure.
    quint16 listenLocal(quint16 port = 0);
    // "ws://127.0.0.1:<port>/chat"
    QString url() const;

    void setAgentGroups(const QJsonArray& groups) { groups_ = groups; }
    void setSurveyOptions(const QJsonArray& options) { surveyOptions_ = options; }
    // Whether a conversation begun offers the survey (on by default).
    void setOffersSurvey(bool offers) { offersSurvey_ = offers; }
    void setAgentOnline(bool online) { agentOnline_ = online; }
    void setRefusesLogin(bool refuses) { refusesLogin_ = refuses; }
    void setLoginCheck(LoginCheck check) { loginCheck_ = std::move(check); }
    void setFrameWriter(FrameWriter writer) { frameWriter_ = std::move(writer); }
    // Goes on with the users' conversations as `keep` was last handed them (`kept`), and
    // hands `keep` every change, so that they outlive a restart. Without it they live as
    // long as the service.
    void keepConversations(const QJsonObject& kept, ConversationKeeper keep);
    // Whether the robot answers texts and greets a new conversation (on by default).
    void setRobotAnswers(bool answers) { robotAnswers_ = answers; }
    // Whether messages sent or left are refused (the kit marks sent ones failed).
    void setRefusesMessages(bool refuses) { refusesMessages_ = refuses; }
    void setFault(Fault fault) { fault_ = fault; }
    // A request of `type`, and whatever its connection sends after it, waits unanswered
    // (as over a slow network) until releaseHeld() answers them in their order.
    void holdAnswers(const QString& type) { heldType_ = type; }
    void releaseHeld();
    // Whether every frame is kept for log() (the default). A long-running service keeps
    // only the users' messages, without their files, and only the latest ones.
    void setKeepsLog(bool keeps) { keepsLog_ = keeps; }

    // What follows goes to the user `userId`, or without one to the user of the newest
    // sign-in or conversation.
    // Sends a text from the human agent (or the robot).
    void agentSay(const QString& text, const QString& userId = QString());
    // Pushes a message of any kind; id and time are added when missing.
    void pushMessage(QJsonObject message, const QString& userId = QString());
    // Pushes a file from the agent; the kits download it by the message's id.
    void pushFile(const QString& name, const QByteArray& data, const QString& userId = QString());
    // Pushes a voice message (MP3 bytes) of `seconds` from the agent.
    void pushVoice(const QByteArray& mp3, int seconds, const QString& userId = QString());
    // Pushes an agent state ("robotService", "CustomOnline", ...).
    void pushState(const QString& name, const QString& userId = QString());
    // The agent ends the conversation: "customsrvfinish", then the survey prompt (at the
    // user's next sign-in when none of their connections is signed in).
    void endSession(const QString& userId = QString());
    // Closes every connection.
    void dropConnections();
    // Signs the user out: closes their signed-in connections, but those whose opening
    // request (with the cookies the client sent) `keeps` takes. A kit that connects again
    // signs in only as the login check lets it.
    void signOut(const QString& userId,
                 const std::function<bool(const QNetworkRequest& handshake)>& keeps = {});

    // What the users' kits sent, oldest first, and those of one request type.
    QList<Entry> log() const { return log_; }
    QList<QJsonObject> frames(const QString& type) const;
    int count(const QString& type) const { return int(frames(type).size()); }
    int connectionCount() const { return int(sockets_.size()); }
    // The ids of the messages taken from the users, oldest first, each once.
    QStringList takenIds() const;
    // Whether the human agent serves the user's conversation.
    bool humanServes(const QString& userId) const {
        return conversations_.value(userId).humanServes;
    }

signals:
    void frameReceived(const QString& type);

private:
    // A user's conversation: whether the human agent serves it, whether the robot greeted
    // the user in it, and whether the agent ended it while no connection of the user's was
    // signed in. Only users with any are kept.
    struct Conversation {
        bool humanServes = false;
        bool greeted = false;
        bool endUnseen = false;
        bool operator==(const Conversation&) const = default;
    };

    void accept();
    void handle(QWebSocket* socket, const QString& text);
    // Does what a request asks and answers it; `again`: a message sent before.
    void answer(QWebSocket* socket, const QJsonObject& request, bool again);
    void reply(QWebSocket* socket, const QJsonObject& request, bool ok, QJsonObject fields = {},
               const QString& reason = QString());
    // False when the connection was dropped for its backlog instead.
    bool send(QWebSocket* socket, const QJsonObject& frame);
    // The signed-in connections of the user (see above for an empty id).
    QList<QWebSocket*> socketsOf(const QString& userId) const;
    void robotAnswer(QWebSocket* socket, const QString& text);
    void sendFileParts(QWebSocket* socket, const QJsonObject& request);
    // Sends the next parts of the connection's downloads while little of it is unread.
    void sendPendingParts(QWebSocket* socket);
    QJsonObject messageFrame(QJsonObject message);
    // The user `userId` names: that user, or without one the user of the newest sign-in or
    // conversation.
    QString recipient(const QString& userId) const;
    bool wasTaken(QWebSocket* socket, const QJsonObject& request) const;
    void take(QWebSocket* socket, const QJsonObject& request);
    // The end of a conversation and the survey prompt.
    void sendEnd(QWebSocket* socket);
    // Tells a connection just signed in what it must know of the user's conversation.
    void tellConversation(QWebSocket* socket, const QString& userId);
    // Changes the user's conversation and hands the change to the keeper.
    void setConversation(const QString& userId, Conversation conversation);

    QWebSocketServer* server_;
    GuardedTcpServer* listener_ = nullptr;
    QList<QWebSocket*> sockets_;
    QHash<QWebSocket*, QString> users_;
    QString newestUser_;
    LoginCheck loginCheck_;
    FrameWriter frameWriter_;
    QString answering_;
    QJsonArray groups_;
    QJsonArray surveyOptions_;
    QList<Entry> log_;
    // The files and voice messages pushed, by message id, with the user they went to.
    struct PushedFile {
        QString userId;
        QByteArray data;
    };
    QHash<QString, PushedFile> files_;
    // The downloads of each connection still being sent, oldest first.
    struct Download {
        QJsonObject request;
        QByteArray data;
        qint64 offset = 0;
    };
    QHash<QWebSocket*, QList<Download>> downloads_;
    QHash<QString, Conversation> conversations_;
    ConversationKeeper keepConversations_;
    // The messages taken, by user and message id ("<user>\n<id>"), the latest ones only,
    // oldest first in takenOrder_.
    QSet<QString> taken_;
    QStringList takenOrder_;
    Fault fault_ = Fault::None;
    QString heldType_;
    QList<QPair<QPointer<QWebSocket>, QJsonObject>> held_;
    bool agentOnline_ = true;
    bool refusesLogin_ = false;
    bool robotAnswers_ = true;
    bool offersSurvey_ = true;
    bool refusesMessages_ = false;
    bool keepsLog_ = true;
};

}  // namespace backend
