/*
 * Renders the main tab bar and widgets shared across screens. The first test registers the
 * screens, sets the user type, answers the market's lists with empty arrays and the unread count
 * with zero, then shows the tab controller. It then posts the red-flag notice, taps the third tab
 * button and checks that no toast appeared before saving. CountBadges puts four icon buttons with
 * different counts on an orange bar. SharedCells stacks two choice cells and two value cells in a
 * plain widget.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include "app/ScreenRegistry.h"
#include "platform/Application.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/ButtonSuperscript.h"
#include "services/OtherCell.h"
#include "services/TableViewCell.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class TabsGalleryTest : public AppTest {};

TEST_F(TabsGalleryTest, MainTabBarWithItsTabs) {
    // Registered before the tab controller is made.
    ScreenRegistry::registerScreens();
    UserDefaults::standardUserDefaults().setObject("master", "type");
    // The market's loads are answered with nothing to show, so no failure toast of theirs
    // lands on some shots and not on others.
    for (const char* list :
         {"Frame/getBanner", "Frame/GetSkuList", "Frame/GetCityOrder", "MobileBusi/recommendList"})
        backend->replyEnvelope(list, "0", "", QJsonArray());
    backend->replyEnvelope("News/number", "0", "", QJsonObject{{"unreadNum", 0}});
    Window* window = makeWindow();
    auto* tabs = new VTTabbarController();
    window->setRootViewController(tabs);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "tabs_market").isEmpty());

    // Posted before the tap, so the tab opened next already has its dot.
    NotificationCenter::defaultCenter().post("RedFlagNoti", true);
    // value(2) is the third button; it gives null if the bar has fewer.
    ui::tap(tabs->myView()->buttons().value(2));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    // Any toast raised while the tab loaded would make the list non-empty.
    EXPECT_EQ(ui::toasts(), QStringList());
    EXPECT_FALSE(saveToGallery(window, "tabs_my_with_red_dot").isEmpty());
}

TEST_F(TabsGalleryTest, CountBadges) {
    QWidget bar;
    bar.resize(375, 64);
    bar.setStyleSheet("background-color: #FF7403;");
    // One count per button, ranging from zero to three digits.
    const qint64 counts[] = {0, 5, 42, 250};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(&bar);
        // Buttons at x 40, 120, 200 and 280, each 22 square.
        button->setGeometry(40 + 80 * i, 30, 22, 22);
        button->setIcon(AppImages::imageNamed("tab_3"));
        buttonSuperscript::showSuperscript(button, counts[i]);
    }
    bar.show();
    EXPECT_FALSE(saveToGallery(&bar, "count_badges").isEmpty());
}

TEST_F(TabsGalleryTest, SharedCells) {
    QWidget list;
    // Four rows of 44 px each, 176 in all.
    list.resize(375, 4 * 44);
    const QStringList choices{"男", "女"};
    for (int i = 0; i < choices.size(); ++i) {
        auto* cell = new TableViewCell(TableCell::StyleDefault, "cell", &list);
        cell->setGeometry(0, 44 * i, 375, 44);
        cell->lab()->setText(choices[i]);
        cell->selectBt()->setPixmap(
            AppImages::imageNamed(i == 0 ? "evaluation_selected" : "evaluation_unselected"));
    }
    const QStringList rows{"我的钱包", "我的团队"};
    for (int i = 0; i < rows.size(); ++i) {
        auto* cell = new OtherCell(TableCell::StyleValue1, "otherCell", &list);
        // The value cells start at y=88, below the two choice rows.
        cell->setGeometry(0, 88 + 44 * i, 375, 44);
        cell->imageView()->setPixmap(AppImages::imageNamed("tab_3"));
        cell->textLabel()->setText(rows[i]);
        cell->detailTextLabel()->setText(i == 0 ? "¥12.00" : "未加入");
    }
    list.show();
    EXPECT_FALSE(saveToGallery(&list, "shared_cells").isEmpty());
}
