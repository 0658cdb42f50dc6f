/*
 * Drives sign-in through the UI as a user does. It taps the guide screen's login button, fills the
 * account and password fields of the sign-in screen and taps its login button. It then waits for a
 * tab bar controller to become the window's root. A failed gtest ASSERT returns only from the
 * helper it is in, so callers see a failure but keep running unless they check for it.
 */
#include "support/GuideSignIn.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <utility>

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
    // The sign-in screen is looked up right after this tap, without waiting, so the push must
    // already have taken effect.
    tap(guide->nibLoginButton());
    signInOnTheSignInScreen(window, account, password);
}

void signInOnTheSignInScreen(Window* window, const QString& account, const QString& password) {
    ASSERT_NE(window, nullptr);
    auto* guideStack = qobject_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(guideStack, nullptr);
    auto* login = qobject_cast<LoginViewController*>(guideStack->topViewController());
    ASSERT_NE(login, nullptr);
    // Each field is tapped where it shows and typed into once it has the focus: nothing may
    // lie over the sign-in screen.
    const std::pair<QLineEdit*, QString> steps[] = {{login->phoneNum(), account},
                                                    {login->passWord(), password}};
    for (const auto& step : steps) {
        QLineEdit* const field = step.first;
        ASSERT_TRUE(waitUntil([field] { return isTappable(field); })) << "a view covers the field";
        tapOnWindow(field);
        // A view covering the field would take the tap, so the focus check confirms that the tap
        // reached this field.
        ASSERT_EQ(field->window()->focusWidget(), field);
        // Selecting everything first makes the typed text replace whatever the field held.
        field->selectAll();
        QTest::keyClicks(field, step.second);
    }
    ASSERT_TRUE(waitUntil([login] { return isTappable(login->loginButton()); }));
    tapOnWindow(login->loginButton());
    // Sign-in counts as done only once the window's root is a tab bar controller, within
    // waitUntil's limit.
    ASSERT_TRUE(waitUntil(
        [window] { return qobject_cast<VTTabbarController*>(window->rootViewController()); }));
}
}  // namespace ui
