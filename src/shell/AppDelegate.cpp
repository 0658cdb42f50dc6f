/*
 * Keeps a process-wide pointer to the most recently constructed delegate, which current() returns.
 * Launching creates the key window and shows it; the other handlers do nothing.
 */
#include "shell/AppDelegate.h"

namespace {
// A function-local static, so the pointer is null until the first delegate is built.
AppDelegate*& currentDelegate() {
    static AppDelegate* value = nullptr;
    return value;
}
}  // namespace

AppDelegate::AppDelegate() { currentDelegate() = this; }

// Clears the pointer only while it still names this delegate, so a newer delegate stays current;
// the window is deleted only if it still exists.
AppDelegate::~AppDelegate() {
    if (currentDelegate() == this) currentDelegate() = nullptr;
    delete window_.data();
}

AppDelegate* AppDelegate::current() { return currentDelegate(); }

bool AppDelegate::didFinishLaunching(const QVariantMap&) {
    window_ = new Window();
    window_->makeKeyAndVisible();
    return true;
}

void AppDelegate::didBecomeActive() {}
void AppDelegate::didEnterBackground() {}
bool AppDelegate::handleOpenURL(const QUrl&) { return false; }
void AppDelegate::setPushWithOptions(const QVariantMap&) {}
void AppDelegate::setNotikAlias(bool) {}
void AppDelegate::didChecekTheAppVersion(const QString&, const QString&, bool) {}
void AppDelegate::alertViewClickedButtonAtIndex(int) {}
