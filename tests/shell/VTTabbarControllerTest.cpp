#include <QJsonArray>
#include <QLabel>

#include "app/ScreenRegistry.h"
#include "kits/AnalyticsKit.h"
#include "mytasks/MissionViewController.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"
#include "shell/IDView.h"
#include "shell/RootViewController.h"
#include "shell/URLDetailViewController.h"
#include "shell/VTNavigationController.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "shell/WebView.h"
#include "support/AppTest.h"

namespace {
const QStringList kRootClasses{"HomeViewController", "MissionViewController", "MyViewController"};

struct WindowDelegate : ApplicationDelegate {
    Window* window_ = nullptr;
    bool didFinishLaunching(const QVariantMap&) override { return true; }
    Window* window() const override { return window_; }
};

QString stored(const QString& key) {
    return UserDefaults::standardUserDefaults().stringForKey(key);
}
void store(const QString& key, const QString& value) {
    UserDefaults::standardUserDefaults().setObject(value, key);
}

QStringList eventNames() {
    QStringList names;
    for (const auto& e : AnalyticsKit::events()) names.append(e.name);
    return names;
}
}  // namespace

// A signed-in user on the main screen. Tab roots whose screens are not part of the app yet
// are stood in for by plain base screens; the registry is put back afterwards.
class VTTabbarControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ScreenRegistry::registerScreens();
        for (const QString& name : kRootClasses) {
            saved_.append(ClassRegistry::factory(name));
            // The market screen runs a role check of its own at entry; these tests watch
            // the tab bar's alone.
            if (!saved_.last() || name == "HomeViewController")
                ClassRegistry::registerClass<RootViewController>(name);
        }
        useNewWindow();
        Application::shared().setDelegate(&delegate_);
        store("userID", "7");
        store("type", "master");
        store("ColorEggCount", "0");
    }
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        for (int i = 0; i < kRootClasses.size(); ++i) {
            if (saved_[i])
                ClassRegistry::registerClass(kRootClasses[i], saved_[i]);
            else
                ClassRegistry::unregisterClass(kRootClasses[i]);
        }
        AppTest::TearDown();
    }

    // A fresh main screen for the next case of a table.
    void useNewWindow() {
        window = makeWindow();
        delegate_.window_ = window;
    }
    VTTabbarController* install() {
        tabs = new VTTabbarController();
        window->setRootViewController(tabs);
        ui::processEvents();
        return tabs;
    }
    VTTabBarButton* button(int i) const { return tabs->myView()->buttons().value(i); }
    void tapTab(int i) { ui::tap(button(i)); }
    RootViewController* rootOf(int i) const {
        auto* navigation = qobject_cast<NavigationController*>(tabs->viewControllers().value(i));
        return navigation
                   ? qobject_cast<RootViewController*>(navigation->viewControllers().value(0))
                   : nullptr;
    }
    IDView* overlay() const { return tabs->view()->findChild<IDView*>(); }
    bool noticeShown() const { return ui::findByText(window, "Tavik提醒") != nullptr; }

    Window* window = nullptr;
    VTTabbarController* tabs = nullptr;

private:
    WindowDelegate delegate_;
    QList<ClassRegistry::Factory> saved_;
};

TEST_F(VTTabbarControllerTest, BuildsThreeTitledStacksUnderTheAppsTabBar) {
    install();
    const QList<ViewController*> stacks = tabs->viewControllers();
    ASSERT_EQ(stacks.size(), 3);
    const QStringList titles{"任务大厅", "我的任务", "我的"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(qobject_cast<VTNavigationController*>(stacks[i]), nullptr);
        ASSERT_NE(rootOf(i), nullptr);
        EXPECT_EQ(rootOf(i)->title(), titles[i]);
        EXPECT_TRUE(ui::isShown(ui::findByText(button(i), titles[i])));
    }
    EXPECT_NE(qobject_cast<MissionViewController*>(rootOf(1)), nullptr);
    EXPECT_EQ(tabs->rootController(), rootOf(2));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(button(0)->isSelected());
    EXPECT_EQ(tabs->myView()->parentWidget(), tabs->tabBar());
    EXPECT_EQ(ui::frameInWindow(tabs->myView()), QRect(0, 667 - 49, 375, 49));
    EXPECT_EQ(button(2)->geometry(), QRect(250, 0, 125, 45));
    QWidget* selectedTitle = ui::findByText(button(0), "任务大厅");
    const QImage shot = selectedTitle->grab().toImage();
    bool orange = false;
    for (int x = 0; x < shot.width() && !orange; ++x)
        for (int y = 0; y < shot.height() && !orange; ++y)
            orange = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).blue() < 80;
    EXPECT_TRUE(orange) << "the selected title is drawn in orange inside the window";

    EXPECT_EQ(eventNames(), QStringList{"click_homePage"});
    EXPECT_EQ(stored("ColorEggCount"), "0");
    EXPECT_EQ(backend->apiCount("User/checkIdentity"), 0);
}

TEST_F(VTTabbarControllerTest, AScreenClassNotInTheAppLeavesItsTabEmpty) {
    ClassRegistry::unregisterClass("MyViewController");
    install();
    ASSERT_EQ(tabs->viewControllers().size(), 3);
    EXPECT_EQ(rootOf(2), nullptr);
    EXPECT_EQ(tabs->rootController(), nullptr);
    store("type", "compA");
    store("ColorEggCount", "8");
    tapTab(2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_FALSE(noticeShown());
}

TEST_F(VTTabbarControllerTest, RoleGateRunsOnAChangeOfTabOnly) {
    struct Case {
        const char* name;
        QString storedType;  // null: missing
        QString answer;      // null: no request expected
        bool overlay;
        bool notice;
        QString typeAfter;
    } cases[] = {
        {"missing, answer no", QString(), "no", true, false, "NO"},
        {"empty, answer compA", "", "compA", false, true, "compA"},
        {"NO, answer master", "NO", "master", false, false, "master"},
        {"NO, answer compB", "NO", "compB", false, false, "compB"},
        {"compA", "compA", QString(), false, true, "compA"},
        {"master", "master", QString(), false, false, "master"},
        {"compB", "compB", QString(), false, false, "compB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->replyEnvelope("User/checkIdentity", 0, "",
                               QJsonObject{{"type", c.answer}, {"compId", 12}});
        if (c.storedType.isNull())
            UserDefaults::standardUserDefaults().removeObjectForKey("type");
        else
            store("type", c.storedType);
        install();
        tapTab(0);
        EXPECT_EQ(backend->apiCount("User/checkIdentity"), 0) << "selected tab tapped again";

        tapTab(2);
        EXPECT_EQ(tabs->selectedIndex(), 2) << "the gate never stops the change";
        if (!c.answer.isNull()) {
            ASSERT_TRUE(ui::waitUntil([&] {
                return stored("type") == c.typeAfter && (!c.overlay || overlay()) &&
                       (!c.notice || noticeShown());
            }));
            ui::processEvents();
        }
        const auto requests = backend->apiRequests("User/checkIdentity");
        ASSERT_EQ(requests.size(), c.answer.isNull() ? 0 : 1);
        if (!requests.isEmpty()) {
            EXPECT_EQ(requests[0].json, (QJsonObject{{"userID", 7}}));
        }
        EXPECT_EQ(overlay() != nullptr && ui::isShown(overlay()), c.overlay);
        EXPECT_EQ(noticeShown(), c.notice);
        EXPECT_EQ(stored("type"), c.typeAfter);
        if (c.overlay) {
            EXPECT_EQ(ui::frameInWindow(overlay()), window->rect()) << "covers the tab bar too";
            EXPECT_EQ(tabs->selectedIndex(), 2);
        }
        backend->clearLog();
        useNewWindow();
    }
}

TEST_F(VTTabbarControllerTest, RoleGateWithAFailedRoleRequestShowsTheOverlay) {
    backend::Response dropped;
    dropped.dropConnection = true;
    backend->reply("User/checkIdentity", dropped);
    store("type", "NO");
    install();
    tapTab(1);
    ASSERT_TRUE(ui::waitUntil([&] { return overlay() != nullptr; }));
    EXPECT_TRUE(ui::isShown(overlay()));
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(VTTabbarControllerTest, RedDotMarksMyTasksUntilThatTabIsSelected) {
    install();
    NotificationRecorder recorder({"MissionRefreshNoti"});
    auto dotShown = [&] { return button(1)->redFlag() && ui::isShown(button(1)->redFlag()); };

    NotificationCenter::defaultCenter().post("RedFlagNoti", true);
    EXPECT_TRUE(dotShown());
    NotificationCenter::defaultCenter().post("RedFlagNoti", false);
    EXPECT_FALSE(dotShown());
    NotificationCenter::defaultCenter().post("RedFlagNoti", true);

    tapTab(1);
    EXPECT_FALSE(dotShown());
    ASSERT_EQ(recorder.count("MissionRefreshNoti"), 1);
    EXPECT_EQ(recorder.posts[0].object, QVariant(false));

    NotificationCenter::defaultCenter().post("RedFlagNoti", true);
    EXPECT_TRUE(dotShown()) << "whatever tab is selected";
    tapTab(1);
    EXPECT_FALSE(dotShown());
    EXPECT_EQ(recorder.count("MissionRefreshNoti"), 1) << "no refresh for the selected tab";
    EXPECT_EQ(backend->apiCount("User/checkIdentity"), 0);
}

TEST_F(VTTabbarControllerTest, MovingToMyTasksReloadsItsListFromTheFirstPageQuietly) {
    backend::Response late =
        backend::Response::envelope(0, "", QJsonObject{{"caseList", QJsonArray{}}});
    late.delayMs = 300;
    backend->reply("Case/getMyCase", late);
    store("CityID", "310100");
    install();
    // The first visit loads the list as the screen is built, then reloads it.
    tapTab(1);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == 2; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    tapTab(0);
    tapTab(1);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == 3; }));
    EXPECT_EQ(backend->lastApiBody("Case/getMyCase"),
              (QJsonObject{
                  {"userId", 7}, {"type", 1}, {"index", 0}, {"count", 20}, {"cityCode", 310100}}));
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0) << "no busy overlay";
}

TEST_F(VTTabbarControllerTest, NinthTapInARowOpensTheColourEggPageOnTheMyStack) {
    struct Case {
        const char* name;
        int ninthTab;
        QString counterAfter;
    } cases[] = {{"ninth tap on 我的", 2, "1"}, {"ninth tap on 任务大厅", 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install();
        auto* myStack = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
        for (int i = 0; i < 8; ++i) tapTab(2);
        EXPECT_EQ(stored("ColorEggCount"), "8");
        EXPECT_EQ(myStack->viewControllers().size(), 1);

        tapTab(c.ninthTab);
        EXPECT_EQ(tabs->selectedIndex(), c.ninthTab);
        EXPECT_EQ(stored("ColorEggCount"), c.counterAfter);
        auto* page = qobject_cast<URLDetailViewController*>(myStack->topViewController());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isColorEgg());
        EXPECT_EQ(page->targetURL(), QUrl(backend->baseUrl() + "web/qa/coloerEgg.html"));
        EXPECT_FALSE(tabs->rootController()->hidesBottomBarWhenPushed());
        if (c.ninthTab != 2) tapTab(2);
        EXPECT_TRUE(tabs->isTabBarHidden()) << "the page shows without the tab bar";
        myStack->popViewController(false);
        EXPECT_FALSE(tabs->isTabBarHidden());
        useNewWindow();
    }
}

TEST_F(VTTabbarControllerTest, TheCounterStartsAgainOnTheOtherTabs) {
    install();
    for (int i = 0; i < 7; ++i) tapTab(2);
    tapTab(1);
    EXPECT_EQ(stored("ColorEggCount"), "0");
    for (int i = 0; i < 8; ++i) tapTab(2);
    tapTab(0);
    auto* myStack = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
    EXPECT_NE(qobject_cast<URLDetailViewController*>(myStack->topViewController()), nullptr);
    EXPECT_EQ(stored("ColorEggCount"), "0");
}

TEST_F(VTTabbarControllerTest, ReleasingTheControllerStopsItsObservation) {
    install();
    window->setRootViewController(nullptr);
    ui::processEvents();
    NotificationCenter::defaultCenter().post("RedFlagNoti", true);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("RedFlagNoti"), 0);
}
