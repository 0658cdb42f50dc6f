#include <QLabel>
#include <QPushButton>

#include "account/MyViewController.h"
#include "messages/MessageListViewController.h"
#include "platform/ClassRegistry.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/ScreenRegistry.h"
#include "support/AppTest.h"

class MyViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UserDefaults::standardUserDefaults().setObject("13800138000", "userAccount");
        Window* window = makeWindow();
        my = new MyViewController();
        navigation = new NavigationController(my);
        window->setRootViewController(navigation);
        ui::processEvents();
    }

    static QString colorEggCount() {
        return UserDefaults::standardUserDefaults().stringForKey("ColorEggCount");
    }

    QPointer<MyViewController> my;
    QPointer<NavigationController> navigation;
};

TEST_F(MyViewControllerTest, ShowsTheAccountUnderItsOwnBar) {
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(my->accountLabel()->text(), "13800138000");
    EXPECT_TRUE(ui::isShown(my->avatarButton()));
}

TEST_F(MyViewControllerTest, TapsRestartTheTabTapCount) {
    UserDefaults::standardUserDefaults().setObject("4", "ColorEggCount");
    ui::tap(my->avatarButton());
    EXPECT_EQ(colorEggCount(), "0");

    UserDefaults::standardUserDefaults().setObject("3", "ColorEggCount");
    ui::tap(my->messageButton());
    EXPECT_EQ(colorEggCount(), "0");
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<MessageListViewController*>(navigation->topViewController()); }));
}

TEST_F(MyViewControllerTest, TheTabBarMakesItByName) {
    ScreenRegistry::registerScreens();
    std::unique_ptr<ViewController> made(ClassRegistry::create("MyViewController"));
    EXPECT_NE(qobject_cast<MyViewController*>(made.get()), nullptr);
}
