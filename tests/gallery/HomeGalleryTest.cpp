/*
 * Renders the market home screen against a fake back end and saves screenshots of it, plus one of
 * the empty category row shown alone. serveMarket registers the replies for the home screen's
 * requests, including an image route, and seeds the user defaults. The first test calls it before
 * building the window, so the screen's first loads already find their replies. The test then waits
 * in stages before each save: first for the data arrays, then for the banner, the category
 * pictures and the team pictures.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "market/EmptySkuCell.h"
#include "market/HomeOrderCell.h"
#include "market/HomeOrderFixtures.h"
#include "market/HomeViewController.h"
#include "market/JobCollectionView.h"
#include "market/JobCollectionViewCell.h"
#include "market/JobCycleView.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

using homeFixtures::png;
using homeFixtures::task;

class HomeGalleryTest : public AppTest {
protected:
    // Called before the home screen exists, so that the screen's first requests already have
    // replies registered.
    void serveMarket() {
        const QString base = backend->baseUrl();
        backend->route("/images/*", [](const backend::Request& request) {
            // Each image path hashes to one of four colours, so the same path gets the same colour
            // within a run, while different pictures mostly differ.
            static const QColor colours[] = {QColor("#FF7403"), QColor("#3BA5F5"),
                                             QColor("#52C41A"), QColor("#9254DE")};
            return png(colours[qHash(request.path) % 4]);
        });
        QJsonArray banners;
        // Four banners with ImageIndex 1 to 4, each pointing at its own image path; for example,
        // index 2 uses banner2.png.
        for (int n = 1; n <= 4; ++n)
            banners.append(QJsonObject{{"ImageIndex", n},
                                       {"ImageUri", base + QString("images/banner%1.png").arg(n)}});
        backend->replyEnvelope("Frame/getBanner", "0", "", banners);
        const char* names[] = {"地推", "问卷", "扫码", "拍照", "试用", "探店", "传单", "注册"};
        QJsonArray categories;
        // Eight categories with Id 1 to 8 but image paths sku0 to sku7, so Id n uses sku(n-1).png.
        for (int i = 0; i < 8; ++i)
            categories.append(QJsonObject{{"Id", i + 1},
                                          {"Name", names[i]},
                                          {"Logo", base + QString("images/sku%1.png").arg(i)}});
        backend->replyEnvelope("Frame/GetSkuList", "0", "", categories);
        // Only this first task carries a team picture, and the row check further down waits for
        // it.
        QJsonObject first = task("社区地推 新品推广海报张贴", 200, 150);
        first["arealist"] = "131,289";
        first["cities"] = "131,289";
        first["headportrait"] = base + "images/team.png";
        QJsonObject second = task("线上问卷调查", 100, 99);
        // The second task overrides the area list, category name, unit and commission text that
        // task() gives by default.
        second["arealist"] = "0";
        second["skuname"] = "问卷";
        second["unit"] = "份";
        second["commdesc"] = "12.50";
        backend->replyEnvelope("MobileBusi/recommendList", "0", "",
                               QJsonArray{first, second, task("扫码关注")});
        // Two cities whose bdcodes 131 and 289 match the first task's area list; the readiness
        // check below expects exactly these two.
        backend->replyEnvelope("Frame/GetCityOrder", "0", "",
                               QJsonArray{QJsonObject{{"bdcode", "131"}, {"name", "北京市"}},
                                          QJsonObject{{"bdcode", "289"}, {"name", "上海市"}}});
        backend->replyEnvelope("News/number", "0", "", QJsonObject{{"unreadNum", 5}});
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("42", "userID");
        defaults.setObject("0", "CityID");
        defaults.setObject("master", "type");
        defaults.setObject("东长安街", "ShortAddress");
    }
};

TEST_F(HomeGalleryTest, MarketHomeWithBannersCategoriesAndTasks) {
    serveMarket();
    Window* window = makeWindow();
    auto* home = new HomeViewController();
    window->setRootViewController(new NavigationController(home));
    // Passes only once every request has filled the screen: three tasks, eight categories, a
    // non-empty first banner URL and two cities.
    ASSERT_TRUE(ui::waitUntil([&] {
        return home->orderArray().size() == 3 && home->skuArray().size() == 8 &&
               home->bannerView()->imageArray().first() != "" && home->cityArray().size() == 2;
    }));
    // The pictures of the fake back end are 8 x 8.
    EXPECT_TRUE(ui::waitUntil(
        [&] { return home->bannerView()->centerImageView()->pixmap().width() == 8; }));
    // Every category shows its picture, decoded by the image loader's workers.
    EXPECT_TRUE(ui::waitUntil([&] {
        const auto cells = window->findChildren<JobCollectionViewCell*>();
        // Hidden cells are skipped because they need not have loaded a picture; at least eight
        // cells must exist, one per category.
        return cells.size() >= 8 && std::all_of(cells.begin(), cells.end(), [](auto* cell) {
                   return !cell->isVisible() || cell->imageView()->pixmap().width() == 8;
               });
    }));
    // So does every task row whose team has a picture (it may arrive after the categories').
    EXPECT_TRUE(ui::waitUntil([&] {
        const auto rows = window->findChildren<HomeOrderCell*>();
        return std::all_of(rows.begin(), rows.end(), [](auto* row) {
            // Rows whose task has no team picture are accepted as they are; in this data only the
            // first task sets one.
            return !row->isVisible() || row->orderModel().headportrait.isEmpty() ||
                   row->teamIcon()->pixmap().width() == 8;
        });
    }));
    EXPECT_FALSE(saveToGallery(window, "market_home").isEmpty());
    // Scrolls the main table down by 200 points to capture the part below the first screenshot.
    home->mainTableView()->setContentOffset(QPointF(0, 200));
    EXPECT_FALSE(saveToGallery(window, "market_home_scrolled").isEmpty());
}

TEST_F(HomeGalleryTest, EmptyCategoryListRow) {
    Window* window = makeWindow();
    // The empty category row is built directly and sized to 375 by 603, with no view controller or
    // back end behind it.
    auto* cell = new EmptySkuCell(TableCell::StyleDefault, "EmptySkuCell", window);
    cell->setGeometry(0, 0, 375, 603);
    cell->show();
    EXPECT_FALSE(saveToGallery(cell, "empty_category_row").isEmpty());
}
