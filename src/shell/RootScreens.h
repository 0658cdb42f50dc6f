#pragma once
#include <QString>

class NavigationController;
class VTTabbarController;
class Window;

// The roots of the application delegate's window: the guide, the guide with the sign-in
// screen on it, and the main tab bar. Each replaces the old root whole.
namespace RootScreens {
// The window of the application delegate, or nullptr.
Window* appWindow();
// A plain navigation stack holding a new guide.
NavigationController* makeGuideRoot();
// Puts the guide back with the sign-in screen on top after a failed automatic sign-in and
// shows why: `message` is the back end's text, or the sign-in tool's word for not
// reaching it. The screens it replaces are told first (NotificationName::kLeavingForSignIn).
void showGuideWithLogin(const QString& message);
// Makes a new main tab bar the root: `made` when one was made ahead for it, or a new one.
void showTabBar(VTTabbarController* made = nullptr);
}  // namespace RootScreens
