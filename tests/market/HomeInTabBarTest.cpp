#include <QJsonArray>
#include <QLabel>

#include "HomeOrderFixtures.h"
#include "market/HomeOrderCell.h"
#include "market/HomeViewController.h"
#include "market/JobCollectionView.h"
#include "market/JobCollectionViewCell.h"
#include "market/JobCycleView.h"
#include "market/LocationFixtures.h"
#include "platform/Application.h"
#include "platform/BoundedNetwork.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/CustomNaviBar.h"
#include "shell/IDView.h"
#include "shell/URLViewController.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/PaintedTexts.h"
#include "taskdetail/OrderDetailHeaderView.h"
#include "taskdetail/OrderDetailViewController.h"

using backend::Response;
using fixtures::store;

namespace {
struct WindowDelegate : ApplicationDelegate {
    Window* window_ = nullptr;
    bool didFinishLaunching(const QVariantMap&) override { return true; }
    Window* window() const override { return window_; }
};

// The market screen where the user meets it: the first tab of the main tab bar, in the
// application's window, clicked at real points of that window.
class HomeInTabBarTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        store("userID", "42");
        store("CityID", "131");
        store("type", "master");
        store("kNetStatus", "YES");
        store("ColorEggCount", "0");
        const QString base = backend->baseUrl();
        backend->replyEnvelope("MobileBusi/recommendList", "0", "",
                               QJsonArray{homeFixtures::task("任务0", 100, 10)});
        backend->replyEnvelope("Frame/GetSkuList", "0", "", QJsonArray{});
        backend->replyEnvelope(
            "Frame/getBanner", "0", "",
            QJsonArray{QJsonObject{
                {"ImageIndex", 1}, {"ImageUri", base + "b/1.png"}, {"HttpUri", base + "page1"}}});
        backend->replyEnvelope("News/number", "0", "", QJsonObject{{"unreadNum", 0}});
        backend->replyEnvelope("Frame/GetCityOrder", "0", "", QJsonArray{});
        Application::shared().setDelegate(&delegate_);
    }
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        AppTest::TearDown();
    }

    void install(const QSize& size = QSize(375, 667)) {
        window = makeWindow(size);
        delegate_.window_ = window;
        tabs = new VTTabbarController();
        window->setRootViewController(tabs);
        ui::processEvents();
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
        ASSERT_NE(stack, nullptr);
        home = qobject_cast<HomeViewController*>(stack->viewControllers().value(0));
        ASSERT_NE(home, nullptr);
    }
    ViewController* homeTop() const {
        return qobject_cast<NavigationController*>(tabs->viewControllers().value(0))
            ->topViewController();
    }
    QList<IDView*> prompts() const {
        QList<IDView*> shown;
        for (IDView* view : window->findChildren<IDView*>())
            if (ui::isShown(view)) shown.append(view);
        return shown;
    }

    Window* window = nullptr;
    VTTabbarController* tabs = nullptr;
    HomeViewController* home = nullptr;

private:
    WindowDelegate delegate_;
};

// A label holding a text of megabytes paints its start, cut to its width and ended with "…".
void expectPaintedCut(QLabel* label, QChar start) {
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->objectName().toStdString());
    ASSERT_GT(label->width(), 0);
    const QString shown = painted::texts(label).join(QString());
    EXPECT_LE(shown.size(), label->width());
    EXPECT_TRUE(shown.startsWith(QString(3, start))) << shown.left(8).toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.right(8).toStdString();
}

QLabel* shownLabelWithText(QWidget* parent, const QString& text) {
    for (QLabel* label : parent->findChildren<QLabel*>())
        if (ui::isShown(label) && label->text() == text) return label;
    return nullptr;
}

TEST_F(HomeInTabBarTest, TheListRunsDownToTheTabBar) {
    install();
    const QRect list = ui::frameInWindow(home->mainTableView());
    const QRect bar = ui::frameInWindow(tabs->tabBar());
    EXPECT_EQ(list.top(), 0);
    EXPECT_EQ(list.bottom() + 1, bar.top());
    EXPECT_EQ(bar.bottom() + 1, window->height());
}

// The orange bar over the banner is faded out at the top of the list: a tap on the banner's
// top goes through it to the banner.
TEST_F(HomeInTabBarTest, AFadedBarLetsTapsThroughToTheBanner) {
    install();
    ASSERT_TRUE(ui::waitUntil([&] { return home->bannerView()->imageArray()[0] != ""; }));
    ASSERT_TRUE(ui::isShown(home->customNavBar()));
    const QRect banner = ui::frameInWindow(home->bannerView());
    const QPoint underTheBar(banner.center().x() - 60, 40);
    ASSERT_TRUE(ui::frameInWindow(home->customNavBar()).contains(underTheBar));
    ASSERT_TRUE(banner.contains(underTheBar));
    ui::tapInWindow(window, underTheBar);
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<URLViewController*>(homeTop()); }));
    EXPECT_EQ(qobject_cast<URLViewController*>(homeTop())->targetURL(),
              QUrl(backend->baseUrl() + "page1"));
}

// The market screen's own role check at entry and the tab bar's gate both ask while no role
// is stored; only one prompt comes up.
TEST_F(HomeInTabBarTest, TwoRoleChecksBringOnePrompt) {
    store("type", "NO");
    Response slow = Response::envelope("0", "", QJsonObject{{"type", "no"}});
    slow.delayMs = 300;
    backend->reply("User/checkIdentity", slow);
    install();
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/checkIdentity") == 1; }));
    ui::tapInWindow(window, ui::frameInWindow(tabs->myView()->buttons().value(2)).center());
    EXPECT_EQ(tabs->selectedIndex(), 2);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/checkIdentity") == 2; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ASSERT_TRUE(ui::waitUntil([&] { return !prompts().isEmpty(); }));
    ui::processEvents();
    EXPECT_EQ(prompts().size(), 1);
}

// On every screen size the phone has, each category of the grid shows its picture and its
// whole name inside its cell: a row of the grid is shorter on a narrower screen.
TEST_F(HomeInTabBarTest, EveryCategoryShowsItsWholeNameOnEveryScreen) {
    QJsonArray eight;
    for (int i = 0; i < 8; ++i) eight.append(QJsonObject{{"Id", i}, {"Name", "试用"}});
    backend->replyEnvelope("Frame/GetSkuList", "0", "", eight);
    for (const QSize size : {QSize(320, 480), QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
        SCOPED_TRACE(size.width() * 1000 + size.height());
        install(size);
        CollectionView* grid = home->skuView()->jobCollectionView();
        ASSERT_TRUE(ui::waitUntil([&] { return grid->visibleCells().size() == 8; }));
        for (CollectionCell* item : grid->visibleCells()) {
            auto* cell = qobject_cast<JobCollectionViewCell*>(item);
            ASSERT_NE(cell, nullptr);
            const QRect inside = cell->contentView()->rect();
            QLabel* name = cell->skuTitle();
            EXPECT_TRUE(inside.contains(cell->imageView()->geometry()));
            EXPECT_TRUE(inside.contains(name->geometry()))
                << name->geometry().bottom() << " below " << inside.bottom();
            EXPECT_GE(name->height(), name->fontMetrics().height());
        }
        delete tabs;
    }
}
// A task whose name, category and team run to megabytes (a back end sent them, together as
// long as the largest answer the app takes) shows in its row and in the detail a tap on it
// opens, which paint only what they show: every one-line text its start cut to its label and
// ended with "…", the name in the detail's header as much as its box holds.
TEST_F(HomeInTabBarTest, ATaskOfMegabytesPaintsOnlyWhatItsRowAndItsDetailShow) {
    const qsizetype third = BoundedNetworkAccessManager::kMaxAnswerBytes / 3 - 1024;
    const QString name(third, QLatin1Char('w'));
    const QString category(third, QLatin1Char('k'));
    const QString team(third, QLatin1Char('t'));
    QJsonObject task = homeFixtures::task(name);
    task["skuname"] = category;
    task["compname"] = team;
    backend->replyEnvelope("MobileBusi/recommendList", "0", "", QJsonArray{task});
    backend->replyEnvelope("MobileBusi/getBusiInfo", "0", "", QJsonObject{});
    install();
    HomeOrderCell* row = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        row = qobject_cast<HomeOrderCell*>(
            home->mainTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        return row != nullptr && ui::isShown(row);
    }));
    EXPECT_TRUE(row->pnameLabel()->text() == name);
    expectPaintedCut(row->pnameLabel(), u'w');
    QLabel* categoryTag = shownLabelWithText(row, category);
    expectPaintedCut(categoryTag, u'k');
    expectPaintedCut(shownLabelWithText(row, team), u't');
    EXPECT_LE(painted::texts(row).join(QString()).size(), row->width());

    ui::tap(row);
    OrderDetailViewController* detail = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        detail = qobject_cast<OrderDetailViewController*>(homeTop());
        return detail != nullptr && detail->headerView() != nullptr &&
               ui::isShown(detail->headerView());
    }));
    OrderDetailHeaderView* header = detail->headerView();
    auto* shownName = ui::findByName<QLabel>(header, "pnameLabel");
    ASSERT_NE(shownName, nullptr);
    EXPECT_TRUE(shownName->text() == name);
    const QString nameShown = painted::texts(shownName).join(QString());
    EXPECT_TRUE(nameShown.startsWith(QStringLiteral("www"))) << nameShown.left(8).toStdString();
    EXPECT_LT(nameShown.size(), 64 * 1024);
    expectPaintedCut(ui::findByName<QLabel>(header, "skuTag"), u'k');
    expectPaintedCut(ui::findByName<QLabel>(header, "teamNameLabel"), u't');
    EXPECT_LT(painted::texts(header).join(QString()).size(), 64 * 1024);
}
}  // namespace
