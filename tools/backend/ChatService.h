#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class QWebSocket;
class QWebSocketServer;

namespace backend {

// The customer-service chat service that the app's chat kit talks to: a WebSocket server
// on 127.0.0.1 taking one JSON object per text frame.
//
// Requests carry a "type" and a "seq" and get one {"type": "reply", "seq", "ok", ...}:
// "login" (accessId, userName, userId), "groups", "begin" (peerId; answers "survey"),
// "send" (id, kind, text or base64 data), "surveyOptions", "survey" (name, value),
// "download" (id of a file or voice message the service pushed: answered by "chunk" frames
// {seq, offset, total, data} and then the reply with "total"),
// "transfer" (to a human agent; refused while none is online), "leave" (peerId, phone,
// email, message: a left message) and "logout". The service
// pushes {"type": "message", id, kind, text, time, ...} and {"type": "state", name}.
// A robot answers every text until the user is handed to a human agent, whose part is
// played through agentSay() (the dev back end's agent routes, or a test).
class ChatService : public QObject {
    Q_OBJECT
public:
    // DropDownload closes the connection after the first part of a download.
    enum class Fault { None, NoAnswer, DropConnection, DropDownload };
    struct Entry {
        QString userId;
        QJsonObject frame;  // what the user's kit sent
    };

    explicit ChatService(QObject* parent = nullptr);
    ~ChatService() override;

    // Listens on 127.0.0.1 (a free port when 0); returns the port, 0 on failure.
    quint16 listenLocal(quint16 port = 0);
    // "ws://127.0.0.1:<port>/chat"
    QString url() const;

    void setAgentGroups(const QJsonArray& groups) { groups_ = groups; }
    void setSurveyOptions(const QJsonArray& options) { surveyOptions_ = options; }
    void setAgentOnline(bool online) { agentOnline_ = online; }
    void setRefusesLogin(bool refuses) { refusesLogin_ = refuses; }
    // Whether the robot answers texts and greets a new conversation (on by default).
    void setRobotAnswers(bool answers) { robotAnswers_ = answers; }
    // Whether sent messages are refused (the kit then marks them failed).
    void setRefusesMessages(bool refuses) { refusesMessages_ = refuses; }
    void setFault(Fault fault) { fault_ = fault; }
    // Whether every frame is kept for log() (the default). A long-running service keeps
    // only the users' messages, without their files, and only the latest ones.
    void setKeepsLog(bool keeps) { keepsLog_ = keeps; }

    // Sends a text from the human agent (or the robot) to every signed-in user.
    void agentSay(const QString& text);
    // Pushes a message of any kind to every signed-in user; id and time are added when
    // missing.
    void pushMessage(QJsonObject message);
    // Pushes a file from the agent; the kits download it by the message's id.
    void pushFile(const QString& name, const QByteArray& data);
    // Pushes a voice message (MP3 bytes) of `seconds` from the agent.
    void pushVoice(const QByteArray& mp3, int seconds);
    // Pushes an agent state ("robotService", "CustomOnline", ...) to every signed-in user.
    void pushState(const QString& name);
    // The agent ends the conversation: "customsrvfinish", then the survey prompt.
    void endSession();
    // Closes every connection.
    void dropConnections();

    // What the users' kits sent, oldest first, and those of one request type.
    QList<Entry> log() const { return log_; }
    QList<QJsonObject> frames(const QString& type) const;
    int count(const QString& type) const { return int(frames(type).size()); }
    int connectionCount() const { return int(sockets_.size()); }
    bool humanServes() const { return humanServes_; }

signals:
    void frameReceived(const QString& type);

private:
    void accept();
    void handle(QWebSocket* socket, const QString& text);
    void reply(QWebSocket* socket, const QJsonObject& request, bool ok, QJsonObject fields = {},
               const QString& reason = QString());
    void send(QWebSocket* socket, const QJsonObject& frame);
    void robotAnswer(QWebSocket* socket, const QString& text);
    void sendFileParts(QWebSocket* socket, const QJsonObject& request);
    QJsonObject messageFrame(QJsonObject message);

    QWebSocketServer* server_;
    QList<QWebSocket*> sockets_;
    QHash<QWebSocket*, QString> users_;
    QJsonArray groups_;
    QJsonArray surveyOptions_;
    QList<Entry> log_;
    // The files and voice messages pushed, by message id.
    QHash<QString, QByteArray> files_;
    Fault fault_ = Fault::None;
    bool agentOnline_ = true;
    bool refusesLogin_ = false;
    bool robotAnswers_ = true;
    bool refusesMessages_ = false;
    bool humanServes_ = false;
    bool keepsLog_ = true;
    quint64 nextId_ = 1;
};

}  // namespace backend
