#include "platform/Keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

namespace {
bool isTextInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

void post(const QString& name, double duration) {
    const QRect frame(0, Screen::height() - Keyboard::kHeight, Screen::width(), Keyboard::kHeight);
    NotificationCenter::defaultCenter().post(name, QVariant(),
                                             {{Keyboard::kFrameEndUserInfoKey, frame},
                                              {Keyboard::kAnimationDurationUserInfoKey, duration}});
}
}  // namespace

namespace Keyboard {
void watchFocus() {
    static bool watching = false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (watching || !app) return;
    watching = true;
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget* old, QWidget* now) {
        const bool wasUp = isTextInput(old);
        const bool isUp = isTextInput(now);
        // Moving from one text input to another shows the keyboard again, as the phone does.
        if (isUp)
            postWillShow();
        else if (wasUp && !isUp)
            postWillHide();
    });
}

void postWillShow(double duration) {
    post(kWillShowNotification, duration);
}

void postWillHide(double duration) {
    post(kWillHideNotification, duration);
}

QRect frameEnd(const Notification& notification) {
    return notification.userInfo.value(kFrameEndUserInfoKey).toRect();
}

double animationDuration(const Notification& notification) {
    return notification.userInfo.value(kAnimationDurationUserInfoKey).toDouble();
}
}  // namespace Keyboard
