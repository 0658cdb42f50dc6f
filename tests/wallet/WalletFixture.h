/*
 * Builds, for each wallet test, a window whose root is a navigation stack with a hidden bar over a
 * plain root screen, after storing user ID "42". Tests push screens onto that stack with the
 * bottom bar hidden. They read the top screen as a given type, or wait for a number of calls to
 * one API path followed by every request finishing.
 */
#pragma once
#include <QLabel>
#include <QPointer>

#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

// A signed-in user on the "我的" stack: a plain root screen with the wallet's screens
// pushed over it as the tab pushes them.
class WalletFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The ID has to be stored before any screen is pushed, because the wallet tests expect it
        // in request bodies as the number 42.
        UserDefaults::standardUserDefaults().setObject("42", "userID");
        window = makeWindow();
        root = new ViewController();
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ui::processEvents();
    }

    template <class Screen>
    Screen* push(Screen* screen) {
        screen->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }

    template <class Screen>
    Screen* top() const {
        // qobject_cast gives null when the top screen is of another type, so tests can assert
        // directly on the result.
        return qobject_cast<Screen*>(navigation->topViewController());
    }

    bool waitForCalls(const QString& path, int count) {
        // The count is "at least", so earlier calls in the log also count, which is why tests
        // clear the log first; both waits must succeed.
        return ui::waitUntil([&] { return backend->apiCount(path) >= count; }) &&
               ui::waitForRequestsToFinish();
    }

    Window* window = nullptr;
    QPointer<ViewController> root;
    QPointer<NavigationController> navigation;
};
