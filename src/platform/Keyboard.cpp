#include "platform/Keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "platform/KeyboardStandIn.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

namespace {
const char kInputViewProperty[] = "vantiroInputView";

QPointer<QWidget>& shownInputView() {
    static QPointer<QWidget> view;
    return view;
}

QPointer<KeyboardStandIn>& shownStandIn() {
    static QPointer<KeyboardStandIn> view;
    return view;
}

// Lays `keyboard` over the band at the bottom of `window` that the keyboard takes, on top of
// everything in the window.
void place(QWidget* keyboard, QWidget* window, int height) {
    if (keyboard->parentWidget() != window) keyboard->setParent(window);
    keyboard->setGeometry(0, window->height() - height, window->width(), height);
    keyboard->show();
    keyboard->raise();
}

// The stand-in's keys for what a field takes.
KeyboardStandIn::Layout standInLayoutFor(Qt::InputMethodHints hints) {
    if (hints & (Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly))
        return KeyboardStandIn::Layout::NumberPad;
    if (hints & Qt::ImhFormattedNumbersOnly) return KeyboardStandIn::Layout::NumbersAndPunctuation;
    return KeyboardStandIn::Layout::Letters;
}

// Shows the keyboard of the focused input at the bottom of its window (its replacement
// keyboard, or the stand-in for the system one), or takes the one shown away; returns the
// keyboard's height.
int showInputViewFor(QWidget* focused) {
    QWidget* keyboard = focused ? Keyboard::inputView(focused) : nullptr;
    if (shownInputView() && shownInputView() != keyboard) shownInputView()->hide();
    shownInputView() = keyboard;
    if (shownStandIn() && (!focused || keyboard)) shownStandIn()->hide();
    if (!focused) return Keyboard::kHeight;
    QWidget* window = focused->window();
    if (keyboard) {
        place(keyboard, window, keyboard->height());
        return keyboard->height();
    }
    if (!shownStandIn()) shownStandIn() = new KeyboardStandIn(window);
    shownStandIn()->setLayout(standInLayoutFor(focused->inputMethodHints()));
    place(shownStandIn(), window, Keyboard::kHeight);
    return Keyboard::kHeight;
}

// The keyboard belongs to the field that asked for it: when that field is destroyed while it
// has the keyboard, the keyboard goes too. (A field being destroyed is no longer a text input by
// its type when the focus leaves it, so the focus change alone cannot tell.) It goes once the
// destruction is over: the field usually goes with its screen, whose own observers of the
// keyboard may still be registered on a half-destroyed object, and whose views may be on their
// way out. A later show or hide, or a text input focused by then, leaves it where it is.
void tieTo(QWidget* field) {
    static QMetaObject::Connection watch;
    static quint64 tie = 0;
    QObject::disconnect(watch);
    ++tie;
    if (!field) return;
    watch = QObject::connect(field, &QObject::destroyed, [dying = tie] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [dying] {
                if (dying == tie && !Keyboard::takesTyping(QApplication::focusWidget()))
                    Keyboard::postWillHide();
            },
            Qt::QueuedConnection);
    });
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
bool takesTyping(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

void watchFocus() {
    static bool watching = false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (watching || !app) return;
    watching = true;
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget* old, QWidget* now) {
        const bool wasUp = Keyboard::takesTyping(old);
        const bool isUp = Keyboard::takesTyping(now);
        // Moving from one text input to another shows the keyboard again, as the phone does.
        if (isUp)
            postWillShow();
        else if (wasUp && !isUp)
            postWillHide();
    });
}

void postWillShow(double duration) {
    QWidget* focused = QApplication::focusWidget();
    QWidget* field = Keyboard::takesTyping(focused) ? focused : nullptr;
    tieTo(field);
    post(kWillShowNotification, duration, showInputViewFor(field));
}

void postWillHide(double duration) {
    tieTo(nullptr);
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

QWidget* visibleStandIn() {
    return shownStandIn() && shownStandIn()->isVisible() ? shownStandIn() : nullptr;
}

QRect frameEnd(const Notification& notification) {
    return notification.userInfo.value(kFrameEndUserInfoKey).toRect();
}

double animationDuration(const Notification& notification) {
    return notification.userInfo.value(kAnimationDurationUserInfoKey).toDouble();
}
}  // namespace Keyboard
