#pragma once
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "kits/ChatKit.h"

class QTimer;
class QWebSocket;

// The chat kit's side of the conversation with the chat service, living on the kit's
// thread: the WebSocket, requests with their time-outs, and the store's updates for what
// is sent and received.
//
// Once signed in, the connection holds until signOut(): when the service drops it, what
// was waiting for an answer fails (a message being sent is marked failed), the kit posts
// "chatDisconnected", and the connection is opened and signed in again with the same
// login after a pause that doubles from one second up to half a minute (at once on
// reconnectNow()); then the kit posts "chatReconnected". A sign-in the service refuses for
// want of the back end's session waits for the app's own sign-in instead (see ChatKit).
//
// Signing out waits for the answers to messages already sent (the service answers in the
// order it was sent to), so that a message the service took is not marked failed; the
// connection and the store close after the last of them. A sign-in meanwhile follows then.
//
// Frames wait in the connection's own queue, in the order they were sent, and each goes to
// the socket once the socket has written the one before. The writing of a frame is timed by
// its progress: a frame the socket keeps taking is not late, however long it takes, and the
// request's time for its answer starts once its frame has been written whole (the kernel
// keeps a small send buffer, so that it has then nearly gone out).
// What the socket holds that the service has not taken stays within ChatKit::kMaxQueuedBytes:
// a frame that would pass it, pongs piling up unread (the socket answers the service's pings
// by itself, out of sight), or a frame of which the service takes nothing for the time of an
// answer drop the connection, which is then made again as after any drop.
class ChatConnection : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(const QJsonObject& reply)>;

    ChatConnection(std::shared_ptr<ChatMessageStore> store, int timeoutMs);
    ~ChatConnection() override;

    void signIn(const QUrl& url, const QString& storePath, const QJsonObject& login);
    void signOut();
    // Connects again now when the connection of a signed-in user is down, unless its
    // sign-in waits for the app's.
    void reconnectNow();
    // How the app's sign-in went for a sign-in refused for want of its session (ChatKit).
    void sessionBack();
    void sessionNotBack();
    void noSessionComing();
    bool isSignedIn() const { return signedIn_; }
    // What the socket holds that the service has not taken, as measured last on the
    // connection's thread; read on any thread.
    qint64 queuedBytes() const { return queuedBytes_.load(); }

    // A request that expects one reply: `answer` gets a reply with "ok" true, `failure`
    // the reason of a refusal, a time-out or a dropped connection (ChatKit::kNotConnected
    // while not signed in). `goes` is called as the frame goes to the socket, from when the
    // service may have it whatever becomes of the answer; a request that fails before then
    // never reached the service. Returns the request's sequence number (empty when it could
    // not be sent).
    QString request(QJsonObject frame, Answer answer, ChatKit::Failure failure,
                    std::function<void()> goes = {});

    // Sends the rating `frame` that the survey invitation `invitationId` of the store asks
    // for, once: the invitation leaves the store as the frame goes to the socket (see
    // ChatKit::rateInvitation).
    void rateInvitation(const QString& invitationId, QJsonObject frame,
                        const ChatKit::Success& success, const ChatKit::Failure& failure);

    // Stores an own message as being sent and sends it with `payload` (the frame's fields
    // besides the message's id and kind).
    void sendMessage(ChatMessage message, const QJsonObject& payload,
                     const ChatKit::Success& success, const ChatKit::Failure& failure,
                     const ChatKit::Progress& progress = {});

    // Fetches the file of a received message from the service into `fullPath` (through a
    // temporary file: nothing is kept of a failed download) and records it in the store
    // as `relativePath`: a file message's local path, a voice message's text. A file never
    // takes the place of another: where a file lies at `fullPath` already, or a download of
    // another message goes there, the file goes beside it under the first name free of both,
    // "name(1).ext", "name(2).ext" ..., and is recorded so. The record's download state is
    // "2" meanwhile, "1" after a failure.
    void download(const QString& id, const QString& relativePath, const QString& fullPath,
                  ChatKit::Progress progress, const ChatKit::Success& success,
                  const ChatKit::Failure& failure);

private:
    struct Download;
    struct Pending {
        Answer answer;
        ChatKit::Failure failure;
        QTimer* timer = nullptr;
        // A message being sent, whose answer a sign-out waits for.
        bool isMessage = false;
        // Called as the request's frame goes to the socket.
        std::function<void()> goes;
    };

    // A frame waiting for the socket; `seq` names its request (empty for one that expects
    // no answer).
    struct Outgoing {
        QString seq;
        QByteArray text;
    };

    struct Login {
        QUrl url;
        QJsonObject frame;
    };

    // A sign-in the service refused for want of the back end's session: what it does once
    // the app's sign-in brought the session back, did not reach the back end, or none can
    // come.
    struct SessionWait {
        std::function<void()> again;
        std::function<void()> notBack;
        std::function<void()> none;
    };

    void openSocket(const QUrl& url);
    // `withNewSession`: the sign-in goes again with the session the app's sign-in brought
    // back, and fails when it is refused for want of one all the same.
    void openAndSignIn(const QUrl& url, const QString& storePath, const QJsonObject& login,
                       bool withNewSession);
    void waitForSession(SessionWait wait);
    // Sends a request on an open socket, signed in or not.
    QString send(QJsonObject frame, Answer answer, ChatKit::Failure failure,
                 std::function<void()> goes = {});
    // Hands the first waiting frame to the socket once the socket has written all it held.
    void handOut();
    // The socket wrote some of what it held.
    void written();
    // Ends a request whose answer did not come in time.
    void timedOut(const QString& seq);
    // Fails the requests whose frames still wait; they never go out.
    void dropWaiting(const QString& reason);
    void reconnect(bool withNewSession = false);
    void scheduleReconnect();
    void onText(const QString& text);
    void onDisconnected();
    void received(const QJsonObject& frame);
    void finish(const QString& seq, const QJsonObject* reply, const QString& reason);
    void failAll(const QString& reason);
    bool sendsMessages() const;
    // Closes the connection and the store once a sign-out has no message left to wait for.
    void closeAfterSignOut();
    void postReload();
    void receivePart(const QJsonObject& frame);
    void setDownloadState(const QString& id, const QString& state);
    // Where the download of the message `id` asked to go to `relativePath` (`fullPath`)
    // goes, relative and full (see download()).
    std::pair<QString, QString> freePlace(const QString& id, const QString& relativePath,
                                          const QString& fullPath) const;
    // Measures what waits to be sent and drops the connection when `adding` more would not
    // leave room within the bound for what the socket answers by itself; false then.
    bool keepsWithinBound(qint64 adding = 0);
    void measureQueue();

    std::shared_ptr<ChatMessageStore> store_;
    int timeoutMs_;
    QWebSocket* socket_ = nullptr;
    QHash<QString, Pending> pending_;
    // The frames waiting for the socket, oldest first.
    QList<Outgoing> outbox_;
    // The request whose frame went to the socket last, until the socket has written it.
    QString writing_;
    // Downloads under way, by the sequence number of their request.
    QHash<QString, std::shared_ptr<Download>> downloads_;
    // The survey invitations whose ratings are under way.
    QSet<QString> ratings_;
    QList<std::function<void(bool)>> whenOpen_;
    quint64 nextSeq_ = 1;
    bool signedIn_ = false;
    // The login of the signed-in user, kept for signing in again until signOut().
    std::optional<Login> login_;
    QTimer* reconnectTimer_ = nullptr;
    int reconnectDelayMs_ = 0;
    // An attempt to connect again is under way; the next one follows at once.
    bool reconnecting_ = false;
    bool againAtOnce_ = false;
    // A sign-in refused for want of the back end's session, waiting to hear of the app's.
    std::optional<SessionWait> sessionWait_;
    // Signing in again was refused for want of the back end's session: the connection is not
    // made again by itself, only once a session comes back or on reconnectNow().
    bool wantsSession_ = false;
    // A sign-out waits for the answers to messages sent before it.
    bool signingOut_ = false;
    // A sign-in asked for while a sign-out waits.
    std::function<void()> signInAfterSignOut_;
    std::atomic<qint64> queuedBytes_{0};
};
