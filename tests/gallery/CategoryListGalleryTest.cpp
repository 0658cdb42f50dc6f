/*
 * Stubs the category tree and a recommended list of four tasks, then pushes the category list for
 * category 1. It waits until all four tasks are in and the requests have finished, then saves the
 * list and one picture with each of its three filter panels open.
 */
#include <QJsonArray>

#include "market/CategpriesViewController.h"
#include "market/ClassSortView.h"
#include "market/HomeOrderFixtures.h"
#include "market/SortView.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

using homeFixtures::task;

class CategoryListGalleryTest : public AppTest {};

TEST_F(CategoryListGalleryTest, CategoryListWithEachFilterPanelOpen) {
    // The three top categories have FatherId 0; categories 11 and 12 hang under 1, the category
    // the screen is set to.
    backend->replyEnvelope(
        "Frame/GetAllSku", "0", "",
        QJsonArray{QJsonObject{{"Id", 1}, {"Name", "地推"}, {"FatherId", 0}},
                   QJsonObject{{"Id", 2}, {"Name", "问卷"}, {"FatherId", 0}},
                   QJsonObject{{"Id", 3}, {"Name", "探店"}, {"FatherId", 0}},
                   QJsonObject{{"Id", 11}, {"Name", "海报张贴"}, {"FatherId", 1}},
                   QJsonObject{{"Id", 12}, {"Name", "传单派发"}, {"FatherId", 1}}});
    QJsonArray tasks;
    for (int i = 0; i < 4; ++i)
        tasks.append(task(QString("社区地推任务 %1").arg(i + 1), 100, 60 - i * 10));
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", tasks);
    Window* window = makeWindow();
    auto* nav = new NavigationController(new ViewController());
    nav->setNavigationBarHidden(true);
    window->setRootViewController(nav);
    auto* screen = new CategpriesViewController();
    screen->setSku("1");
    screen->setSkuName("地推");
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ui::waitUntil([&] { return screen->orderArray().size() == 4; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "category_list").isEmpty());
    const char* names[] = {"category_list_category_panel", "category_list_range_panel",
                           "category_list_order_panel"};
    for (int i = 0; i < 3; ++i) {
        // Each entry is tapped again after its picture, which is expected to close the panel
        // before the next one opens.
        ui::tap(screen->sortView()->entry(i));
        EXPECT_FALSE(saveToGallery(window, names[i]).isEmpty());
        ui::tap(screen->sortView()->entry(i));
    }
}
