#pragma once
#include <QString>

class Window;

namespace ui {
// Signs in from the guide at the root of `window` as a user would: "直接登录", the number (in
// place of one the sign-in screen filled in), the password, "登录"; until the tab bar shows.
// Adds a test failure when a step cannot be taken.
void signInFromTheGuide(Window* window, const QString& account, const QString& password);
// The same from the sign-in screen on top of the guide (where an ended sign-in leaves the
// user): the number, the password, "登录"; until the tab bar shows.
void signInOnTheSignInScreen(Window* window, const QString& account, const QString& password);
}  // namespace ui
