/*
 * Building the first VTNavigationController sets the shared NavigationBar appearance. It gives a
 * #FF7403 bar tint, a white 20-pixel title, a white tint and a bold 15-pixel button font. The test
 * then checks a real bar against that look: it reads the tint from a pixel grabbed near the
 * corner, and it expects the root's title in a QLabel of that size.
 */
#include <QLabel>

#include "platform/NavigationBar.h"
#include "services/ColorHex.h"
#include "shell/VTNavigationController.h"
#include "support/AppTest.h"

class VTNavigationControllerTest : public AppTest {};

TEST_F(VTNavigationControllerTest, TheFirstStackGivesEveryBarTheAppLook) {
    VTNavigationController navigation(new ViewController());
    const NavigationBar::Appearance& look = NavigationBar::appearance();
    EXPECT_EQ(look.barTint, colorHex::colorWithHexString("#FF7403"));
    EXPECT_EQ(look.titleColor, QColor(Qt::white));
    EXPECT_EQ(look.titleFont.pixelSize(), 20);
    EXPECT_EQ(look.tint, QColor(Qt::white));
    EXPECT_EQ(look.buttonFont.pixelSize(), 15);
    EXPECT_TRUE(look.buttonFont.bold());

    // The title is set after the controller is built, and the bar still shows it.
    navigation.viewControllers().first()->setTitle("我的");
    navigation.view()->resize(375, 667);
    NavigationBar* bar = navigation.navigationBar();
    EXPECT_EQ(bar->title(), "我的");
    const QImage shot = bar->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), colorHex::colorWithHexString("#FF7403"));
    auto* title = bar->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().pixelSize(), 20);
}
