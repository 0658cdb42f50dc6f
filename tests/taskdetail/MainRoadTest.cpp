#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include "account/LoginViewController.h"
#include "devserver/DevRoutes.h"
#include "kits/Reachability.h"
#include "market/HomeOrderCell.h"
#include "market/HomeViewController.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/AppDelegate.h"
#include "shell/CustomNaviBar.h"
#include "shell/GuiderViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "taskdetail/OrderDetailViewController.h"

// The app against the demo world of the dev back end, from the guide to a grabbed task.
class MainRoadTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ScreenRegistry::registerScreens();
        DevContext context{devServer, homePath() + "/devserver"};
        QDir().mkpath(context.dataDir);
        installAllRoutes(context);
        // The fake back end serves what the dev back end serves.
        backend->route(
            "/*", [this](const backend::Request& request) { return devServer.answer(request); });
        UserDefaults::standardUserDefaults().setObject("131", "CityID");
        Reachability::shared().setReachableForTesting(true);
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
    }
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        AppTest::TearDown();
    }
    ViewController* root() const { return delegate->window()->rootViewController(); }
    QWidget* windowView() const { return delegate->window(); }
    bool tapText(const QString& text) {
        QAbstractButton* target = nullptr;
        const bool found = ui::waitUntil([&] {
            const auto all = ui::findAllByText<QAbstractButton>(windowView(), text);
            target = all.isEmpty() ? nullptr : all.last();
            return target != nullptr;
        });
        if (found) ui::tap(target);
        return found;
    }

    backend::Server devServer;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(MainRoadTest, SignInOpenATaskFromTheMarketGrabItAndMyTasksIsMarked) {
    auto* guideStack = qobject_cast<NavigationController*>(root());
    ASSERT_NE(guideStack, nullptr);
    auto* guide = qobject_cast<GuiderViewController*>(guideStack->topViewController());
    ASSERT_NE(guide, nullptr);
    ui::tap(guide->nibLoginButton());
    auto* login = qobject_cast<LoginViewController*>(guideStack->topViewController());
    ASSERT_NE(login, nullptr);
    ui::type(login->mobileField(), "13800138000");
    ui::type(login->passwordField(), "vantiro123");
    ui::tap(login->loginButton());
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    auto* tabs = qobject_cast<VTTabbarController*>(root());

    // The market lists the demo tasks; the first one opens its detail.
    HomeOrderCell* row = nullptr;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            for (HomeOrderCell* cell : windowView()->findChildren<HomeOrderCell*>())
                if (ui::isShown(cell) && !cell->pnameLabel()->text().isEmpty()) row = cell;
            return row != nullptr;
        },
        15000))
        << [&] {
               QStringList paths;
               for (const auto& r : backend->requests()) paths.append(r.path);
               return paths.join(' ').toStdString();
           }();
    const QString taskName = row->pnameLabel()->text();
    ASSERT_TRUE(ui::waitUntil([] { return ui::waitForRequestsToFinish(); }));
    ui::tap(row);
    OrderDetailViewController* detail = nullptr;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            detail = root()->findChild<OrderDetailViewController*>();
            return detail && !detail->modelArray().isEmpty();
        },
        10000));
    EXPECT_EQ(detail->orderModel()->pname, taskName);
    ASSERT_TRUE(ui::waitUntil(
        [] { return UserDefaults::standardUserDefaults().stringForKey("type") == "master"; }));

    ASSERT_FALSE(tabs->myView()->buttons()[1]->redFlag() &&
                 tabs->myView()->buttons()[1]->redFlag()->isVisible());
    ui::tap(detail->grabBtn());
    ASSERT_TRUE(tapText("我要抢单"));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("抢单成功"); }));
    ASSERT_TRUE(ui::waitUntil([&] { return detail->otherHeaderView() != nullptr; }));
    EXPECT_EQ(detail->orderModel()->orderType, 1);
    VTTabBarButton* mine = tabs->myView()->buttons()[1];
    ASSERT_TRUE(mine->redFlag());
    EXPECT_TRUE(mine->redFlag()->isVisibleTo(mine));
    // Back on the market the tab bar shows "我的任务" marked.
    const QPointer<OrderDetailViewController> watch(detail);
    ui::tap(detail->customNavBar()->findChild<QPushButton*>("backTapArea"));
    ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(mine->redFlag()); }));
}
