#include <QPointer>

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/AppTest.h"

class PushOrDeleteTest : public AppTest {};

// A screen pushes the next one onto its stack, or deletes it: when it has no stack, or when
// it asked to push only from the top and another screen lies over it. The tab-bar flag is
// set on the pushing screen only when the push happens.
TEST_F(PushOrDeleteTest, PushesFromTheStackOrDeletesTheNextScreen) {
    struct Case {
        const char* name;
        bool inStack;
        bool coveredByAnother;
        int options;
        bool pushed;
        bool hidesTabBar;
    };
    const Case cases[] = {
        {"plain push", true, false, 0, true, false},
        {"no stack", false, false, ViewController::HidingTabBar, false, false},
        {"covered, plain", true, true, 0, true, false},
        {"covered, only from the top", true, true,
         ViewController::OnlyFromTop | ViewController::HidingTabBar, false, false},
        {"on top, only from the top", true, false,
         ViewController::OnlyFromTop | ViewController::HidingTabBar, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = makeWindow();
        auto* pusher = new ViewController();
        NavigationController* navigation = nullptr;
        if (c.inStack) {
            navigation = new NavigationController(pusher);
            window->setRootViewController(navigation);
            if (c.coveredByAnother) navigation->pushViewController(new ViewController(), false);
        }
        ui::processEvents();
        QPointer<ViewController> next = new ViewController();

        EXPECT_EQ(pusher->pushOrDelete(next, c.options), c.pushed);
        ui::processEvents();
        if (c.pushed) {
            ASSERT_FALSE(next.isNull());
            EXPECT_EQ(navigation->topViewController(), next.data());
        } else {
            EXPECT_TRUE(next.isNull());
        }
        EXPECT_EQ(pusher->hidesBottomBarWhenPushed(), c.hidesTabBar);
        if (!c.inStack) delete pusher;
        delete window;
    }
}
