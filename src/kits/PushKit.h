#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// The callbacks of the notification centre: a notification arrives while the app is in the
// foreground, or the user opened one. `isRemote` is false for a local notification.
struct PushKitDelegate {
    std::function<void(const QVariantMap& userInfo, bool isRemote)> willPresentNotification;
    std::function<void(const QVariantMap& userInfo, bool isRemote)> didReceiveNotificationResponse;
};

// The push service's client: registration id, alias, badge and the notifications that
// reach the device. Once set up, a running app also takes notifications on a local socket
// under the home folder (see tools/push-send): one JSON object a line,
// {"action": "present" | "open", "userInfo": {...}}, each answered "delivered" or "ignored".
// They go to the registered delegate, or without one to the application delegate's
// remote-notification hook. A sender that leaves its answers unread is dropped.
class PushKit : public QObject {
    Q_OBJECT
public:
    static PushKit& shared();
    static void resetForTesting();

    void registerForTypes(int types) { types_ = types; }
    void registerForTypes(int types, PushKitDelegate delegate);
    int registeredTypes() const { return types_; }
    void setup(const QVariantMap& launchOptions, const QString& appKey, const QString& channel,
               bool production);
    bool isSetUp() const { return setUp_; }
    // Answers (result code, registration id) on the GUI thread; code 0 is success.
    void registrationID(
        const std::function<void(int resCode, const QString& registrationID)>& done);
    void registerDeviceToken(const QByteArray& token) { deviceToken_ = token; }
    void handleRemoteNotification(const QVariantMap& userInfo);
    void setBadge(int badge) { badge_ = badge; }
    int badge() const { return badge_; }
    // Sets the device's tags and alias; a missing alias leaves none.
    void setTags(const std::optional<QStringList>& tags, const std::optional<QString>& alias);
    std::optional<QString> alias() const { return alias_; }
    int aliasCalls() const { return aliasCalls_; }
    QList<QVariantMap> handledNotifications() const { return handled_; }

    // The local socket that takes notifications while the kit is set up.
    static QString notificationSocketPath();
    // A notification reaching the device: `opened` when the user tapped it.
    void deliverNotification(const QVariantMap& userInfo, bool opened);

    // Test double: the code and id the next registration-id query answers.
    void setRegistrationForTesting(int resCode, const QString& id);

private:
    PushKit() = default;
    void listenForNotifications();
    void readNotifications(QLocalSocket* socket);
    int types_ = 0;
    bool setUp_ = false;
    QByteArray deviceToken_;
    int badge_ = 0;
    std::optional<QString> alias_;
    int aliasCalls_ = 0;
    QList<QVariantMap> handled_;
    std::optional<QPair<int, QString>> forcedRegistration_;
    std::optional<PushKitDelegate> delegate_;
    QLocalServer* server_ = nullptr;
};
