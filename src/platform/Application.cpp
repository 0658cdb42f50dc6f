/*
 * Holds the process-wide application object, which tracks the app's life through three states and
 * tells its delegate of each change. becomeActive(), resignActive() and enterBackground() each
 * return early when already in their target state. enterBackground() calls resignActive() first,
 * so a jump from active to background still passes through willResignActive. launch() runs the
 * delegate's launch and then the first activation. followWindowSystem() maps Qt's application
 * states and the windows' minimise and hide events onto the same steps. Windows are held by
 * guarded pointers, so destroyed ones drop out of windows().
 */
#include "platform/Application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include "platform/Home.h"
#include "platform/LogCategories.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

Q_LOGGING_CATEGORY(lcPlatform, "vantiro.platform")

Application& Application::shared() {
    return *SingleInstance<Application>::get([] { return new Application(); });
}

void Application::resetForTesting() {
    SingleInstance<Application>::reset();
}

void Application::launch(const QVariantMap& options) {
    // What the app writes (preferences, archives, downloads, caches) is its user's alone.
    Home::restrictNewFiles();
    // The delegate hears of the launch while the state is still Inactive, so the following
    // becomeActive() reports didBecomeActive without willEnterForeground.
    if (delegate_) delegate_->didFinishLaunching(options);
    becomeActive();
}

void Application::becomeActive() {
    if (state_ == State::Active) return;
    // willEnterForeground is told only when coming from the background, not from Inactive.
    if (state_ == State::Background && delegate_) delegate_->willEnterForeground();
    state_ = State::Active;
    qCDebug(lcPlatform) << "became active";
    if (delegate_) delegate_->didBecomeActive();
    emit becameActive();
}

void Application::resignActive() {
    if (state_ != State::Active) return;
    if (delegate_) delegate_->willResignActive();
    state_ = State::Inactive;
}

void Application::enterBackground() {
    if (state_ == State::Background) return;
    // From Active this tells willResignActive first, so the delegate hears both steps in order.
    resignActive();
    state_ = State::Background;
    qCDebug(lcPlatform) << "entered the background";
    if (delegate_) delegate_->didEnterBackground();
}

void Application::followWindowSystem() {
    if (following_) return;
    // Set even when there is no GUI application, so a second call does nothing either way. Windows
    // added later get the filter in addWindow().
    following_ = true;
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui) return;
    connect(gui, &QGuiApplication::applicationStateChanged, this,
            &Application::windowSystemStateChanged);
    for (Window* window : windows()) window->installEventFilter(this);
}

void Application::windowSystemStateChanged(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            becomeActive();
            break;
        case Qt::ApplicationInactive:
            resignActive();
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            enterBackground();
            break;
    }
}

// A window minimised or hidden sends the application to the background; one restored from
// the minimised state brings it back, as its activation would.
bool Application::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow()) {
        if (event->type() == QEvent::WindowStateChange) {
            // A restore counts only while in the background, so un-minimising a window of an
            // active app changes nothing.
            if (widget->isMinimized())
                enterBackground();
            else if (widget->isVisible() && state_ == State::Background)
                becomeActive();
        } else if (event->type() == QEvent::Hide && !widget->isMinimized()) {
            // A Hide of a minimised window is skipped, because minimising it already sent the app
            // to the background.
            enterBackground();
        }
    }
    // The filter only watches: every event still goes on to the window.
    return QObject::eventFilter(watched, event);
}

bool Application::openURLFromOutside(const QUrl& url) {
    return delegate_ ? delegate_->handleOpenURL(url) : false;
}

QList<Window*> Application::windows() const {
    QList<Window*> list;
    for (auto& w : windows_)
        if (w) list.append(w);
    return list;
}

Window* Application::lastWindow() const {
    const QList<Window*> list = windows();
    return list.isEmpty() ? nullptr : list.last();
}

void Application::addWindow(Window* window) {
    if (windows_.contains(window)) return;
    windows_.append(window);
    if (following_) window->installEventFilter(this);
}

void Application::removeWindow(Window* window) {
    windows_.removeAll(window);
    // Also prunes entries whose window was destroyed.
    windows_.removeAll(nullptr);
}

int Application::currentUserNotificationTypes() const {
    bool ok = false;
    const int types = Settings::value("VANTIRO_NOTIFICATION_TYPES").toInt(&ok);
    // A missing or non-numeric setting gives 7, all three kinds, while a setting of "0" gives 0.
    return ok ? types : 1 | 2 | 4;
}

bool Application::canOpenURL(const QUrl& url) const {
    return url.isValid() && !url.scheme().isEmpty();
}

void Application::openURL(const QUrl& url) {
    // Nothing is actually opened: the URL is recorded for openedURLs() and announced.
    opened_.append(url);
    emit urlOpened(url);
}
