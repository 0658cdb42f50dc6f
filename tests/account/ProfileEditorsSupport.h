#pragma once
#include <QAbstractButton>
#include <QPointer>

#include "account/ProfileUpdatePath.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"
#include "support/AppTest.h"

// A signed-in user on a navigation stack whose root stands in for the screen that opens the
// editors; the tests push an editor, use it, and read what reached the back end.
class ProfileEditorsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UserDefaults::standardUserDefaults().setObject("10001", "userID");
        backend->replyEnvelope(kProfileUpdate, 0);
        window = makeWindow();
        opener = new ViewController();
        navigation = new NavigationController(opener);
        window->setRootViewController(navigation);
        ui::processEvents();
    }

    // Pushes the screen as its opener does and waits until it shows.
    void open(ViewController* screen) {
        navigation->pushViewController(screen, false);
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(screen->view()); }));
    }
    ViewController* top() const { return navigation->topViewController(); }
    // A button of the bar (or anywhere on the window) by its title.
    void tapButton(const QString& title) {
        const auto found = ui::findAllByText<QAbstractButton>(window, title);
        ASSERT_FALSE(found.isEmpty()) << title.toStdString();
        ui::tapOnWindow(found.last());
    }
    void tapBack(RootViewController* screen) {
        ui::tapOnWindow(screen->customNavBar()->backButton());
    }
    // Waits until the request count of the path reaches `count`, then for its answer.
    bool waitForRequests(const QString& path, int count) {
        return ui::waitUntil([&] { return backend->apiCount(path) >= count; }) &&
               ui::waitForRequestsToFinish();
    }

    Window* window = nullptr;
    QPointer<ViewController> opener;
    QPointer<NavigationController> navigation;
};
