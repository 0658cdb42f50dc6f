#include "platform/Keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

namespace {
bool isTextInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

const char kInputViewProperty[] = "vantiroInputView";

QPointer<QWidget>& shownInputView() {
    static QPointer<QWidget> view;
    return view;
}

// Lays the replacement keyboard of the focused input at the bottom of its window, or takes
// the one shown away; returns the keyboard's height.
int showInputViewFor(QWidget* focused) {
    QWidget* keyboard = focused ? Keyboard::inputView(focused) : nullptr;
    if (shownInputView() && shownInputView() != keyboard) shownInputView()->hide();
    shownInputView() = keyboard;
    if (!keyboard) return Keyboard::kHeight;
    QWidget* window = focused->window();
    if (keyboard->parentWidget() != window) keyboard->setParent(window);
    const int h = keyboard->height();
    keyboard->setGeometry(0, window->height() - h, window->width(), h);
    keyboard->show();
    keyboard->raise();
    return h;
}

void post(const QString& name, double duration, int height = Keyboard::kHeight) {
    const bool hiding = name == Keyboard::kWillHideNotification;
    const QRect frame(0, Screen::height() - (hiding ? 0 : height), Screen::width(), height);
    const QVariantMap info{{Keyboard::kFrameEndUserInfoKey, frame},
                           {Keyboard::kAnimationDurationUserInfoKey, duration}};
    NotificationCenter::defaultCenter().post(name, QVariant(), info);
    NotificationCenter::defaultCenter().post(Keyboard::kWillChangeFrameNotification, QVariant(),
                                             info);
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
    QWidget* focused = QApplication::focusWidget();
    post(kWillShowNotification, duration,
         showInputViewFor(isTextInput(focused) ? focused : nullptr));
}

void postWillHide(double duration) {
    showInputViewFor(nullptr);
    post(kWillHideNotification, duration);
}

void setInputView(QWidget* textInput, QWidget* keyboard) {
    if (!textInput) return;
    textInput->setProperty(kInputViewProperty, QVariant::fromValue(QPointer<QWidget>(keyboard)));
}

QWidget* inputView(const QWidget* textInput) {
    return textInput ? textInput->property(kInputViewProperty).value<QPointer<QWidget>>() : nullptr;
}

void reloadInputViews(QWidget* textInput) {
    if (textInput && textInput->hasFocus()) postWillShow();
}

QWidget* visibleInputView() {
    return shownInputView();
}

QRect frameEnd(const Notification& notification) {
    return notification.userInfo.value(kFrameEndUserInfoKey).toRect();
}

double animationDuration(const Notification& notification) {
    return notification.userInfo.value(kAnimationDurationUserInfoKey).toDouble();
}
}  // namespace Keyboard
