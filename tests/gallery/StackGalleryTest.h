#pragma once
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"
#include "support/Ui.h"

// The gallery fixture of screens pushed one by one on a navigation stack (its own bar
// hidden) in a 375x667 window, with user 42 signed in.
class StackGalleryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UserDefaults::standardUserDefaults().setObject("42", "userID");
        window = makeWindow();
        nav = new NavigationController(new ViewController());
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
    }
    // Pushes `screen`, lets its requests finish and saves the window as `name`.
    void show(ViewController* screen, const QString& name) {
        nav->pushViewController(screen, false);
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, name).isEmpty());
    }
    Window* window = nullptr;
    NavigationController* nav = nullptr;
};
