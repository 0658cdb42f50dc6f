#include "shell/AppDelegate.h"

bool AppDelegate::didFinishLaunching(const QVariantMap&) {
    window_ = new Window();
    window_->makeKeyAndVisible();
    return true;
}
