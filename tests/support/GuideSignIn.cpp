#include "support/GuideSignIn.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "account/LoginViewController.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "shell/GuiderViewController.h"
#include "shell/VTTabbarController.h"
#include "support/Ui.h"

namespace ui {
void signInFromTheGuide(Window* window, const QString& account, const QString& password) {
    ASSERT_NE(window, nullptr);
    auto* guideStack = qobject_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(guideStack, nullptr);
    auto* guide = qobject_cast<GuiderViewController*>(guideStack->topViewController());
    ASSERT_NE(guide, nullptr);
    tap(guide->nibLoginButton());
    signInOnTheSignInScreen(window, account, password);
}

void signInOnTheSignInScreen(Window* window, const QString& account, const QString& password) {
    ASSERT_NE(window, nullptr);
    auto* guideStack = qobject_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(guideStack, nullptr);
    auto* login = qobject_cast<LoginViewController*>(guideStack->topViewController());
    ASSERT_NE(login, nullptr);
    login->phoneNum()->clear();
    type(login->phoneNum(), account);
    type(login->passWord(), password);
    tap(login->loginButton());
    ASSERT_TRUE(waitUntil(
        [window] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
}
}  // namespace ui
