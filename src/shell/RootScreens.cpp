/*
 * Swaps the root of the application delegate's window. When there is no delegate or no window, the
 * window is left untouched.
 */
#include "shell/RootScreens.h"

#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "services/AppKeys.h"
#include "services/HUDTool.h"
#include "services/VTLoginTool.h"
#include "shell/GuiderViewController.h"
#include "shell/VTTabbarController.h"

namespace RootScreens {
Window* appWindow() {
    ApplicationDelegate* delegate = Application::shared().delegate();
    return delegate ? delegate->window() : nullptr;
}

NavigationController* makeGuideRoot() {
    return new NavigationController(new GuiderViewController());
}

void showGuideWithLogin(const QString& message) {
    // The notification is posted before the root is replaced, and it is posted even when no window
    // exists.
    NotificationCenter::defaultCenter().post(NotificationName::kLeavingForSignIn);
    if (Window* window = appWindow()) {
        NavigationController* guide = makeGuideRoot();
        window->setRootViewController(guide);
        // The bar is hidden after the stack becomes the root. The sign-in screen is pushed without
        // animation, and only if the registry can create it by name.
        guide->setNavigationBarHidden(true);
        if (ViewController* login = ClassRegistry::create("LoginViewController"))
            guide->pushViewController(login, false);
    }
    // The sign-in tool's connect error is replaced by a fixed text. An empty message shows no
    // toast.
    const QString text =
        message == VTLoginTool::kConnectError ? QString("连接服务器错误，请重新登录") : message;
    if (!text.isEmpty()) HUDTool::showErrorOnTheWindow(text, 1.0);
}

void showTabBar(VTTabbarController* made) {
    // A tab bar made ahead of time is used as it is; otherwise a new one is created.
    if (Window* window = appWindow())
        window->setRootViewController(made ? made : new VTTabbarController());
}
}  // namespace RootScreens
