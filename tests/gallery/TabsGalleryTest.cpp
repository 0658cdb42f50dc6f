#include <QPushButton>

#include "platform/Application.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/ButtonSuperscript.h"
#include "shell/ScreenRegistry.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class TabsGalleryTest : public AppTest {};

TEST_F(TabsGalleryTest, MainTabBarWithItsTabs) {
    ScreenRegistry::registerScreens();
    UserDefaults::standardUserDefaults().setObject("master", "type");
    Window* window = makeWindow();
    auto* tabs = new VTTabbarController();
    window->setRootViewController(tabs);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "tabs_market").isEmpty());

    NotificationCenter::defaultCenter().post("RedFlagNoti", true);
    ui::tap(tabs->myView()->buttons().value(2));
    EXPECT_FALSE(saveToGallery(window, "tabs_my_with_red_dot").isEmpty());
}

TEST_F(TabsGalleryTest, CountBadges) {
    QWidget bar;
    bar.resize(375, 64);
    bar.setStyleSheet("background-color: #FF7403;");
    const qint64 counts[] = {0, 5, 42, 250};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(&bar);
        button->setGeometry(40 + 80 * i, 30, 22, 22);
        button->setIcon(AppImages::imageNamed("tab_3"));
        buttonSuperscript::showSuperscript(button, counts[i]);
    }
    bar.show();
    EXPECT_FALSE(saveToGallery(&bar, "count_badges").isEmpty());
}
