#pragma once
#include <QRect>
#include <QString>

struct Notification;
class QWidget;

// The on-screen keyboard of the phone: a text input that gains focus posts the will-show
// notification (a 216-point keyboard at the bottom of the main screen, 0.25 s), also when
// the focus moves from one text input to another; one that loses it to something that is
// not a text input posts will-hide. While it is up, a stand-in panel of keys covers that band
// of the input's window (KeyboardStandIn). Tests may post either notification themselves.
namespace Keyboard {
inline const QString kWillShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
inline const QString kWillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
// Posted with every will-show and will-hide, and when a replacement keyboard changes the
// keyboard's height; a frame whose top is the screen's height means the keyboard left.
inline const QString kWillChangeFrameNotification =
    QStringLiteral("UIKeyboardWillChangeFrameNotification");
// userInfo keys: the keyboard's final frame (QRect) and the animation duration (seconds).
inline const QString kFrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
inline const QString kAnimationDurationUserInfoKey =
    QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
constexpr int kHeight = 216;
constexpr double kDuration = 0.25;
// Whether the widget is a field that takes typing; a read-only one (a document's text, a fixed
// message body) is read, not written, and brings up no keyboard.
bool takesTyping(const QWidget* widget);

// Starts watching the focus of the application (once; later calls do nothing).
void watchFocus();
// Posts will-show or will-hide with the keyboard's frame and `duration`.
void postWillShow(double duration = kDuration);
void postWillHide(double duration = kDuration);
// A view shown in place of the keyboard while `textInput` has the focus (its height is the
// keyboard's); none gives the system keyboard back. Takes effect at reloadInputViews.
void setInputView(QWidget* textInput, QWidget* keyboard);
QWidget* inputView(const QWidget* textInput);
// Shows the keyboard that `textInput` asks for now, when it has the focus.
void reloadInputViews(QWidget* textInput);
// The replacement keyboard on screen now, if any.
QWidget* visibleInputView();
// The stand-in for the system keyboard while it is up (a focused text input without a
// replacement keyboard), if any: a panel of keys over the keyboard's band of the window.
QWidget* visibleStandIn();

// Readings of a keyboard notification's userInfo.
QRect frameEnd(const Notification& notification);
double animationDuration(const Notification& notification);
}  // namespace Keyboard
