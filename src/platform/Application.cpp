#include "platform/Application.h"

#include "platform/Home.h"
#include "platform/Settings.h"
#include "platform/Singletons.h"
#include "platform/Window.h"

namespace {
Application*& instance() {
    static Application* value = nullptr;
    return value;
}
}  // namespace

Application& Application::shared() {
    if (!instance()) {
        instance() = new Application();
        Singletons::registerReset(&Application::resetForTesting);
    }
    return *instance();
}

void Application::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

void Application::launch(const QVariantMap& options) {
    // What the app writes (preferences, archives, downloads, caches) is its user's alone.
    Home::restrictNewFiles();
    if (delegate_) delegate_->didFinishLaunching(options);
    becomeActive();
}

void Application::becomeActive() {
    state_ = State::Active;
    if (delegate_) delegate_->didBecomeActive();
}

void Application::enterBackground() {
    if (delegate_) delegate_->willResignActive();
    state_ = State::Background;
    if (delegate_) delegate_->didEnterBackground();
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
    if (!windows_.contains(window)) windows_.append(window);
}

void Application::removeWindow(Window* window) {
    windows_.removeAll(window);
    windows_.removeAll(nullptr);
}

int Application::currentUserNotificationTypes() const {
    bool ok = false;
    const int types = Settings::value("VANTIRO_NOTIFICATION_TYPES").toInt(&ok);
    return ok ? types : 1 | 2 | 4;
}

bool Application::canOpenURL(const QUrl& url) const {
    return url.isValid() && !url.scheme().isEmpty();
}

void Application::openURL(const QUrl& url) {
    opened_.append(url);
    emit urlOpened(url);
}
