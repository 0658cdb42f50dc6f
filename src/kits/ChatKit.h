#pragma once
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "kits/ChatMessage.h"
#include "kits/ChatMessageStore.h"
#include "kits/ChatStoreReader.h"

class ChatConnection;
class QThread;

// The customer-service instant-messaging kit: a client of the chat service at
// VANTIRO_CHAT_URL (a WebSocket), with the signed-in user's messages in a local store.
//
// The connection runs on the kit's own thread. Callbacks are called there, and the kit
// posts its notifications from there (the notification centre hands them to the GUI
// thread). Every message the user sends is first put into the store with the send status
// "2", then marked "0" when the service has taken it or "1" when it could not be sent
// (also when the process ended before: the store fails such messages when it opens);
// each change of the store posts "chatMsgReload". Failures carry their reason.
//
// A signed-in user stays signed in until logout(): a dropped connection posts
// "chatDisconnected" and is opened and signed in again by itself, with pauses that grow,
// and at once when the application becomes active; then the kit posts "chatReconnected".
// The connection carries the app's session of its back end (ApiCookieJar), which the service
// asks for: a sign-in it refuses for want of that session (the session ended, e.g. the
// password changed on another phone) posts "chatSessionRefused" and waits, neither failing
// nor tried again with the ended session, until the app tells how its own sign-in went
// (sessionBack(), sessionNotBack(), noSessionComing()).
// What the user sends waits in the kit's own queue, in order, and goes to the connection once
// the connection has written what went before; its writing is timed by its progress (a large
// frame on a slow uplink is not late while the connection keeps taking it), and the time for
// the request's answer starts once it has been written whole. What the connection holds that
// the service has not taken is bounded (kMaxQueuedBytes): a service that takes nothing of it
// (and meanwhile sends pings, which the connection answers by itself) has its connection
// dropped, as has one that takes nothing of a frame for the time of an answer.
class ChatKit : public QObject, public ChatStoreReader {
    Q_OBJECT
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const QString& reason)>;
    using ListSuccess = std::function<void(const QList<QVariantMap>& list)>;
    using Progress = std::function<void(float fraction)>;

    // The notifications the kit posts.
    static const QString kLoginSucceed;    // "customLoginSucceed"
    static const QString kLoginErrorUser;  // "customLoginErrorUser"
    static const QString kMsgReload;       // "chatMsgReload"
    static const QString kRobotService;    // "robotService"
    static const QString kCustomOnline;    // "CustomOnline"
    static const QString kCustomClaim;     // "customClaim"
    static const QString kCustomOffline;   // "CustomOffline"
    static const QString kCustomFinish;    // "customsrvfinish"
    static const QString kInvestigate;     // "customsrvInvestigate"
    static const QString kDisconnected;    // "chatDisconnected"
    static const QString kReconnected;     // "chatReconnected"
    static const QString kSessionRefused;  // "chatSessionRefused"

    // Reasons of failures where the service refused nothing: the request found no
    // connection, the connection dropped before the answer, no answer came in time.
    static const QString kNotConnected;
    static const QString kConnectionDropped;
    static const QString kNoAnswer;
    // The reason of a sign-in the service refused for want of the app's session.
    static const QString kNoSession;
    // Whether the request found no connection to the service or lost it.
    static bool isUnreachable(const QString& reason);
    // Reasons of a file that is not sent.
    static const QString kFileTooLarge;
    static const QString kFileMissing;
    // Files larger than this are not sent (the service takes one frame per message).
    static constexpr qint64 kMaxFileBytes = 10LL * 1024 * 1024;
    // The most the connection holds that the service has not taken: two frames of the
    // largest size.
    static constexpr qint64 kMaxQueuedBytes = 32LL * 1024 * 1024;

    static ChatKit* sharedInstance();
    static void resetForTesting();
    ~ChatKit() override;

    // Signs the user in to the service (user id: a decimal number); then posts
    // "customLoginSucceed" or "customLoginErrorUser". Opens the user's store.
    void registerUser(const QString& accessId, const QString& userName, const QString& userId);
    // The service's agent groups, each with "name" and "id".
    void agentGroups(const ListSuccess& success, const Failure& failure);
    // Begins a conversation with an agent group; success tells whether the survey is offered.
    void beginSession(const QString& peerId, const std::function<void(bool survey)>& success,
                      const Failure& failure);
    // Signs out and closes the connection and the store.
    void logout();
    // How the app's sign-in went for a sign-in refused for want of its session: it brought a
    // session back (the refused sign-in goes again at once, with it; refused so again, it
    // fails); it did not reach the back end (the sign-in fails: a first one posts
    // "customLoginErrorUser", a dropped connection's is tried again after its pause); or none
    // can bring one (no user is signed in to the app: the sign-in fails, and a dropped
    // connection is tried again only when the application becomes active).
    void sessionBack();
    void sessionNotBack();
    void noSessionComing();
    bool isSignedIn() const;
    // The bytes the connection holds that the service has not taken, as the kit's thread saw
    // them last.
    qint64 queuedBytes() const;

    // The store's reads (see ChatStoreReader), made on the calling thread.
    quint64 storeRevision() const override;
    std::optional<QList<ChatMessageStore::Change>> changedSince(quint64 revision,
                                                                quint64* now) const override;
    ChatMessageStore::Hold holdStoreIfFree() const override;
    QList<ChatMessage> newestMessages(int count) const override;
    std::optional<ChatMessage> message(const QString& id) const override;
    std::optional<QList<ChatMessage>> messagesBefore(const QString& id, int count) const override;
    std::optional<QList<ChatMessage>> messagesAfter(const QString& id, int count) const override;
    // It holds the store, so it may be called on any thread, also after the kit has gone.
    std::function<std::optional<QString>()> textReader(const QString& id) const override;
    void removeMessage(const QString& id);

    void sendText(const QString& text, const Success& success, const Failure& failure);
    void sendImage(const QImage& image, const Success& success, const Failure& failure);
    // A voice recording: the MP3 file's name in Documents and its length in seconds.
    void sendVoice(const QString& mp3Name, const QString& duration, const Success& success,
                   const Failure& failure);
    // A file by its path relative to Documents; progress runs from 0 to 1. Returns the new
    // message's id (empty when the file cannot be sent: `failure` has then been called with
    // kFileTooLarge or kFileMissing before the return).
    QString sendFile(const QString& name, const QString& path, const QString& size,
                     const Progress& progress, const Success& success, const Failure& failure);
    // Downloads the file of a received file message to `path` (relative to Documents), or
    // beside it as "name(1).ext", "name(2).ext" ... where a file lies there already or another
    // message's download goes there; progress runs from 0 to 1. The record's download state
    // follows ("2" meanwhile, "1" after a failure, also one that the process did not live to
    // end: the store marks it so when it opens) and its local path is where the file was
    // stored once it is.
    void downloadFile(const ChatMessage& message, const QString& path, const Progress& progress,
                      const Success& success, const Failure& failure);
    // Sends a failed own message again.
    void resendMessage(const ChatMessage& message, const Success& success, const Failure& failure);

    void surveyOptions(const ListSuccess& success, const Failure& failure);
    void submitSurvey(const QString& name, const QString& value, const Success& success,
                      const Failure& failure);
    // Submits the option `name`, `value` as the rating that the survey invitation
    // `invitationId` (a record of the kind "investigate") asks for, once: the invitation
    // leaves the store as the rating goes out to the service, and does not come back whatever
    // becomes of the answer (the service may have the rating from then on). A rating that
    // never went out (no connection; the connection dropped or the user signed out while it
    // waited to go) fails and leaves the invitation to be rated again. An invitation that is
    // not in the store, or whose rating is under way, is not rated again: that fails.
    void rateInvitation(const QString& invitationId, const QString& name, const QString& value,
                        const Success& success, const Failure& failure);
    // Asks for a human agent; the failure means none is available.
    void transferToHuman(const Success& success, const Failure& failure);
    // Leaves a message for the agent group when no agent is online.
    void leaveMessage(const QString& peerId, const QString& phone, const QString& email,
                      const QString& message, const Success& success, const Failure& failure);

    // Where the signed-in user's store lies (empty before the first sign-in).
    QString storePath() const;

private:
    ChatKit();
    // Runs `work` on the kit's thread with the connection.
    void onKitThread(std::function<void(ChatConnection&)> work);
    void reconnectNow();

    QThread* thread_ = nullptr;
    ChatConnection* connection_ = nullptr;
    std::shared_ptr<ChatMessageStore> store_;
};
