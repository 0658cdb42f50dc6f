#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

class Window;

// What the application tells its delegate.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(const QVariantMap& options) = 0;
    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void willTerminate() {}
    virtual bool handleOpenURL(const QUrl& url) {
        Q_UNUSED(url);
        return false;
    }
    virtual void didReceiveRemoteNotification(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    virtual Window* window() const = 0;
};

// The application object: delegate, windows, icon badge, state and the URLs it was asked
// to open (recorded; nothing is handed to the desktop).
class Application : public QObject {
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };
    enum class StatusBarStyle { Default, LightContent };

    // The URL that opens the app's own page of the system settings.
    static constexpr char kOpenSettingsURLString[] = "app-settings:";

    static Application& shared();
    static void resetForTesting();

    ApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }

    // Runs the launch: didFinishLaunching, then the first activation.
    void launch(const QVariantMap& options = {});
    // The steps of the application's life; each does nothing in the state it leads to.
    // Coming back from the background tells willEnterForeground first.
    void becomeActive();
    void resignActive();
    void enterBackground();
    // From now on the window system's state drives the steps above, as a phone's does: a
    // window activated becomes active, every window deactivated resigns, a window
    // minimised or hidden (or the application hidden) enters the background.
    void followWindowSystem();
    bool followsWindowSystem() const { return following_; }
    bool openURLFromOutside(const QUrl& url);

    State applicationState() const { return state_; }
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { badge_ = number; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }

    Window* keyWindow() const { return keyWindow_; }
    void setKeyWindow(Window* window) { keyWindow_ = window; }
    QList<Window*> windows() const;
    Window* lastWindow() const;
    void addWindow(Window* window);
    void removeWindow(Window* window);

    // The kinds of notification the user lets the app show (badge 1, sound 2, alert 4); 0
    // when they are switched off in the device's settings ("VANTIRO_NOTIFICATION_TYPES",
    // all three unless set).
    int currentUserNotificationTypes() const;

    bool canOpenURL(const QUrl& url) const;
    void openURL(const QUrl& url);
    QList<QUrl> openedURLs() const { return opened_; }

signals:
    void urlOpened(const QUrl& url);
    // After the delegate has heard of it: for the kits that follow the application's life.
    void becameActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowSystemStateChanged(Qt::ApplicationState state);
    ApplicationDelegate* delegate_ = nullptr;
    State state_ = State::Inactive;
    int badge_ = 0;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    QPointer<Window> keyWindow_;
    QList<QPointer<Window>> windows_;
    QList<QUrl> opened_;
    bool following_ = false;
};
