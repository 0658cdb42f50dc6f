#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <memory>

#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Window.h"

class SessionKeeper;
class VTCheckUpgrade;

// The application delegate: the launch sequence, activation, network state, background
// sign-in, push registration and landing, and the upgrade alert.
class AppDelegate : public QObject, public ApplicationDelegate {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // The delegate of the running application, or nullptr.
    static AppDelegate* current();

    // Launch and life cycle.
    bool didFinishLaunching(const QVariantMap& options) override;
    void didBecomeActive() override;
    void didEnterBackground() override;
    bool handleOpenURL(const QUrl& url) override;
    Window* window() const override { return window_; }

    // Push registration and landing.
    void setPushWithOptions(const QVariantMap& launchOptions);
    void setNotikAlias(bool signedIn);
    // A remote notification handed over by the system (before the will-present and
    // did-receive callbacks existed): lands by the application state.
    void didReceiveRemoteNotification(const QVariantMap& userInfo) override;
    // A notification arrives while the app is in the foreground.
    void willPresentNotification(const QVariantMap& userInfo, bool isRemote);
    // The user opened a notification.
    void didReceiveNotificationResponse(const QVariantMap& userInfo, bool isRemote);
    void turnToMsgListWithUserInfo(const QVariantMap& userInfo);
    void refreshUnreadCountWithForgtound(const QVariantMap& userInfo);
    ViewController* linkController() const { return linkController_; }
    bool isShowingPushLink() const { return isShowingPushLink_; }

    // Version check.
    void didChecekTheAppVersion(const QString& versionName, const QString& currentVersion,
                                bool isForceUpgrade);
    void alertViewClickedButtonAtIndex(int buttonIndex);
    VTCheckUpgrade* updateTool() const { return updateTool_.get(); }

private:
    // Network state and background sign-in.
    void setNetStatusChangedNotification();
    void checkVersion();
    bool currentNetStatus() const;
    void networkChanged();
    void loginInBackGround();
    void tarsuShare();
    void tarsuTrack();
    // The system alert of the version check with the given buttons, in index order.
    AlertController* makeUpgradeAlert(const QString& versionName, const QStringList& buttons);

    QPointer<Window> window_;
    SessionKeeper* session_;
    std::unique_ptr<VTCheckUpgrade> updateTool_;
    bool isForceUpdate_ = false;
    QPointer<AlertController> alertView_;  // the forced-upgrade alert
    bool isAllreadyShowUpdateMsg_ = false;
    QPointer<ViewController> linkController_;  // the foreground push page
    bool isShowingPushLink_ = false;
};
