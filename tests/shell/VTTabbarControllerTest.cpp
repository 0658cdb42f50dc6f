/*
 * Checks VTTabbarController as the window's root. It covers the three navigation stacks it builds
 * from registered screen classes, and the role gate that calls "User/checkIdentity" when the tab
 * changes. It also covers the IDView role prompt and its layout, the red dot on the my-tasks tab,
 * the reload of that tab's list, the colour-egg page opened after nine taps, and observer removal
 * on release. SetUp registers screens, swaps root classes in ClassRegistry, stores a user in
 * UserDefaults and gives the Application a delegate that reports the test window. install builds
 * the controller on that window, and table cases call useNewWindow between rows.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include "app/ScreenRegistry.h"
#include "kits/AnalyticsKit.h"
#include "mytasks/MissionViewController.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "registration/PersonNameViewController.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"
#include "shell/IDView.h"
#include "shell/IdentityModel.h"
#include "shell/RootViewController.h"
#include "shell/URLDetailViewController.h"
#include "shell/VTNavigationController.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "shell/WebView.h"
#include "support/AnalyticsEvents.h"
#include "support/AppTest.h"

namespace {
// These are the class names ClassRegistry is asked for, in tab order, and SetUp and TearDown index
// saved_ in that same order.
const QStringList kRootClasses{"HomeViewController", "MissionViewController", "MyViewController"};

// Reports the test's current window as the application's window; launching just succeeds.
struct TabWindowDelegate : ApplicationDelegate {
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

// A signed-in user on the main screen. Tab roots whose screens are not part of the app yet
// are stood in for by plain base screens; the registry is put back afterwards.
class VTTabbarControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The app's screens are registered before any factory is saved, so saved_ holds the app's
        // own factories. TearDown can then restore them, or unregister names that had none.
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
        // userID "7" is the number later expected in the identity request. Type "master" lets the
        // gate pass without a request, and the counter starts at "0".
        store("userID", "7");
        store("type", "master");
        store("ColorEggCount", "0");
    }
    void TearDown() override {
        // The delegate is detached before the registry is restored and the base teardown runs.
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
    void useNewWindow(const QSize& size = QSize(375, 667)) {
        // The delegate is pointed at the new window, so anything asking the application for its
        // window gets the one under test.
        window = makeWindow(size);
        delegate_.window_ = window;
    }
    VTTabbarController* install() {
        tabs = new VTTabbarController();
        window->setRootViewController(tabs);
        // Letting events run finishes building and laying out the controller before the test
        // inspects it.
        ui::processEvents();
        return tabs;
    }
    // QList::value returns null for an index out of range instead of failing.
    VTTabBarButton* button(int i) const { return tabs->myView()->buttons().value(i); }
    void tapTab(int i) { ui::tap(button(i)); }
    // Null when the tab is not a NavigationController or its first screen is not a
    // RootViewController.
    RootViewController* rootOf(int i) const {
        auto* navigation = qobject_cast<NavigationController*>(tabs->viewControllers().value(i));
        return navigation
                   ? qobject_cast<RootViewController*>(navigation->viewControllers().value(0))
                   : nullptr;
    }
    // The first IDView under the controller's view, or null when no prompt is up.
    IDView* overlay() const { return tabs->view()->findChild<IDView*>(); }
    IDView* promptFromTheGate(const QSize& screen);
    // The notice counts as shown when any widget in the window has the text "Tavik提醒".
    bool noticeShown() const { return ui::findByText(window, "Tavik提醒") != nullptr; }

    Window* window = nullptr;
    VTTabbarController* tabs = nullptr;

private:
    TabWindowDelegate delegate_;
    QList<ClassRegistry::Factory> saved_;
};

// Tab 1 keeps the real MissionViewController, and rootController is tab 2's root. The app's tab
// bar is 49 high at the bottom of the window (667 - 49 = 618), and button 2 starts at 250.
// Launching alone makes no identity request and logs only the first selection.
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
    // The search stops at the first pixel with red above 200 and blue below 80. Antialiased text
    // has no single fixed pixel to test.
    for (int x = 0; x < shot.width() && !orange; ++x)
        for (int y = 0; y < shot.height() && !orange; ++y)
            orange = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).blue() < 80;
    EXPECT_TRUE(orange) << "the selected title is drawn in orange inside the window";

    EXPECT_EQ(eventNames(), QStringList{"click_homePage"});
    EXPECT_EQ(stored("ColorEggCount"), "0");
    EXPECT_EQ(backend->apiCount("User/checkIdentity"), 0);
}

// Removing MyViewController leaves tab 2 without a root, so rootController is null. A stored
// "compA" and a counter of "8" would otherwise bring the notice or the colour-egg page. With no
// root, tapping tab 2 still selects it and shows no notice.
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

// A stored type that is missing, empty or "NO" makes the tab change ask the server. An answer of
// "no" is stored as "NO" and brings up the overlay. "compA" is stored and shows the notice, while
// "master" and "compB" are stored with nothing shown. A stored "compA" shows the notice without a
// request, and stored "master" or "compB" do nothing. Tapping the tab already selected never asks.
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
        // The same reply is set up for every row; rows with a null answer expect it to go unused.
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
            // The wait ends only when the stored type and the expected overlay and notice have all
            // appeared. The extra processEvents then lets any remaining UI work settle before the
            // exact checks.
            ASSERT_TRUE(ui::waitUntil([&] {
                return stored("type") == c.typeAfter && (!c.overlay || overlay()) &&
                       (!c.notice || noticeShown());
            }));
            ui::processEvents();
        }
        const auto requests = backend->apiRequests("User/checkIdentity");
        ASSERT_EQ(requests.size(), c.answer.isNull() ? 0 : 1);
        if (!requests.isEmpty()) {
            // The stored string "7" is sent as the number 7 under "userID".
            EXPECT_EQ(requests[0].json, (QJsonObject{{"userID", 7}}));
        }
        EXPECT_EQ(overlay() != nullptr && ui::isShown(overlay()), c.overlay);
        EXPECT_EQ(noticeShown(), c.notice);
        EXPECT_EQ(stored("type"), c.typeAfter);
        if (c.overlay) {
            // The overlay fills the whole window, tab bar included, while the selection stays on
            // the new tab.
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
    // The connection is dropped instead of answered. With "NO" stored, that failure still brings
    // up the overlay, and the tab change to 1 stands.
    backend->reply("User/checkIdentity", dropped);
    store("type", "NO");
    install();
    tapTab(1);
    ASSERT_TRUE(ui::waitUntil([&] { return overlay() != nullptr; }));
    EXPECT_TRUE(ui::isShown(overlay()));
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

// A user without a role changes tab; the gate's answer "no" brings up the role prompt over
// the whole main screen.
IDView* VTTabbarControllerTest::promptFromTheGate(const QSize& screen) {
    useNewWindow(screen);
    store("type", "NO");
    backend->replyEnvelope("User/checkIdentity", 0, "", QJsonObject{{"type", "no"}});
    install();
    tapTab(2);
    // Returns null when the overlay never shows, so each caller can ASSERT on it.
    if (!ui::waitUntil([&] { return overlay() && ui::isShown(overlay()); })) return nullptr;
    return overlay();
}

// Screens 320 wide get a card 290 wide; 375 and up get 327. The 480-high screen gets a 350-high
// card and smaller parts, and taller ones get 408. For 375 by 667, the card starts at x (375 -
// 327) / 2 = 24 and y (667 - 408) / 2 + 10 = 139.
TEST_F(VTTabbarControllerTest, RolePromptIsLaidOutForTheScreenHeight) {
    struct Case {
        QSize screen;
        QSize card;
        QSize close;
        int textTop;
        int firstRoleGap;
        int roleHeight;
        int icon;
    } cases[] = {
        {{320, 480}, {290, 350}, {24, 40}, 15, 10, 80, 45},
        {{320, 568}, {290, 408}, {30, 50}, 25, 18, 90, 52},
        {{375, 667}, {327, 408}, {30, 50}, 25, 18, 90, 52},
        {{414, 736}, {327, 408}, {30, 50}, 25, 18, 90, 52},
        {{375, 812}, {327, 408}, {30, 50}, 25, 18, 90, 52},
    };
    const struct Role {
        int tag;
        const char* icon;
        const char* title;
        const char* description;
    } roles[] = {{1001, "geren", "个人", "我要执行任务赚佣金"},
                 {1002, "tuandui", "团队创建人", "我要注册团队并赚取佣金"},
                 {1003, "guzhu", "雇主创建人", "我有项目要做推广"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.screen.width()).arg(c.screen.height()).toStdString());
        IDView* prompt = promptFromTheGate(c.screen);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(ui::frameInWindow(prompt), QRect(QPoint(0, 0), c.screen));

        const QRect card = ui::frameInWindow(prompt->card());
        EXPECT_EQ(card.size(), c.card);
        EXPECT_EQ(card.x(), (c.screen.width() - c.card.width()) / 2);
        EXPECT_EQ(card.y(), (c.screen.height() - c.card.height()) / 2 + 10);

        const QRect close = ui::frameInWindow(prompt->closeButton());
        EXPECT_EQ(close.size(), c.close);
        // The close button's bottom meets the card's top, its right edge lines up with the card's,
        // and it never rises above the window.
        EXPECT_EQ(close.bottom() + 1, card.top()) << "hangs above the card";
        EXPECT_EQ(close.right(), card.right());
        EXPECT_GE(close.top(), 0);

        auto* text = ui::findByName<QLabel>(prompt, "identityPrompt");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "请告诉我您的身份让我们为您提供更好地服务");
        const QRect textFrame = ui::frameInWindow(text);
        EXPECT_EQ(textFrame.width(), 214);
        // The 214-wide text is centred in the card: for a 327-wide card it starts (327 - 214) / 2
        // = 56 in.
        EXPECT_EQ(textFrame.x(), card.x() + (c.card.width() - 214) / 2);
        EXPECT_EQ(textFrame.y(), card.y() + c.textTop);
        EXPECT_GT(textFrame.height(), text->fontMetrics().height()) << "wraps to a second line";
        EXPECT_GE(textFrame.height(), text->heightForWidth(214)) << "shows all its lines";

        const QList<QWidget*> views = prompt->roleViews();
        ASSERT_EQ(views.size(), 3);
        // The first role card begins a row-dependent gap below the text, and each later card
        // begins 10 below the one before.
        int top = textFrame.bottom() + 1 + c.firstRoleGap;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(roles[i].title);
            const QRect role = ui::frameInWindow(views[i]);
            EXPECT_EQ(ViewTag::tag(views[i]), roles[i].tag);
            // Role cards are 260 wide and centred, so in a 327-wide card they start 33 in.
            EXPECT_EQ(role, QRect(card.x() + (c.card.width() - 260) / 2, top, 260, c.roleHeight));
            EXPECT_TRUE(card.contains(role)) << "inside the card";
            top = role.bottom() + 1 + 10;

            const int middle = role.y() + c.roleHeight / 2;
            const QRect icon = ui::frameInWindow(ui::findByName<QLabel>(views[i], roles[i].icon));
            // With a 90-high role, middle is role.y + 45, and a 52 icon starts 26 above it, 16 in
            // from the left.
            EXPECT_EQ(icon, QRect(role.x() + 16, middle - c.icon / 2, c.icon, c.icon));
            auto* title = ui::findByName<QLabel>(views[i], "roleTitle");
            auto* description = ui::findByName<QLabel>(views[i], "roleDescription");
            ASSERT_TRUE(title && description);
            EXPECT_EQ(title->text(), roles[i].title);
            EXPECT_EQ(description->text(), roles[i].description);
            const QRect titleFrame = ui::frameInWindow(title);
            const QRect descriptionFrame = ui::frameInWindow(description);
            EXPECT_EQ(titleFrame.x(), icon.right() + 1 + 10);
            // Title and description sit 2 above and 2 below the role's middle, at the same x, 10
            // right of the icon.
            EXPECT_EQ(titleFrame.bottom() + 1, middle - 2);
            EXPECT_EQ(descriptionFrame.x(), titleFrame.x());
            EXPECT_EQ(descriptionFrame.y(), middle + 2);
            const QRect arrow = ui::frameInWindow(ui::findByName<QLabel>(views[i], "Arrow"));
            // The 25-by-25 arrow ends 18 in from the role's right edge and is centred about 12 on
            // the middle.
            EXPECT_EQ(arrow, QRect(role.right() + 1 - 18 - 25, middle - 12, 25, 25));
            EXPECT_LT(descriptionFrame.right(), arrow.left()) << "text clear of the arrow";
        }
    }
}

// The prompt's delegate is tab 2's root. Taps on the dim area, on a tab button under the overlay,
// on the card's margin and in the gap between role cards all leave the tab, the presented screen
// and the prompt unchanged.
TEST_F(VTTabbarControllerTest, RolePromptTakesEveryTapAndAnswersOnlyItsCardsAndClose) {
    IDView* prompt = promptFromTheGate(QSize(375, 667));
    ASSERT_NE(prompt, nullptr);
    RootViewController* screen = rootOf(2);
    ASSERT_EQ(prompt->identityDelegate(), screen);
    const QRect card = ui::frameInWindow(prompt->card());
    const QList<QWidget*> views = prompt->roleViews();
    ASSERT_EQ(views.size(), 3);

    // The dimmed area, the other tabs' buttons beneath it and the card between the role cards.
    const QPoint outside[] = {{5, 5},
                              ui::frameInWindow(button(0)).center(),
                              {card.x() + 5, card.bottom() - 5},
                              {card.center().x(), ui::frameInWindow(views[1]).top() - 4}};
    for (const QPoint& point : outside) {
        ui::tapInWindow(window, point);
        EXPECT_EQ(tabs->selectedIndex(), 2);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_TRUE(ui::isShown(prompt));
    }

    // Anywhere on a role card (its text, icon, arrow or empty part) is that card's tap; the
    // prompt stays under the wizard, and is there again when the wizard is closed.
    const struct Tap {
        int card;
        const char* part;  // null: the card's empty top-left corner
        const char* type;
        int id;
    } taps[] = {{0, "roleTitle", "master", 0}, {1, "roleDescription", "compB", 1},
                {2, "guzhu", "compA", 2},      {0, "Arrow", "master", 0},
                {1, nullptr, "compB", 1},      {2, "roleTitle", "compA", 2}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(std::string(t.part ? t.part : "corner") + " of card " +
                     std::to_string(t.card));
        QWidget* view = views[t.card];
        // A null part taps 8 in from the card's top-left corner, where none of its labels lie.
        const QPoint point = t.part
                                 ? ui::frameInWindow(ui::findByName<QWidget>(view, t.part)).center()
                                 : ui::frameInWindow(view).topLeft() + QPoint(8, 8);
        ui::tapInWindow(window, point);
        // A card tap presents a NavigationController starting at PersonNameViewController. The
        // chosen type goes into the root's identityModel, and the prompt stays shown under it.
        ASSERT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() != nullptr; }));
        auto* wizard = qobject_cast<NavigationController*>(screen->presentedViewController());
        ASSERT_NE(wizard, nullptr);
        auto* first = qobject_cast<PersonNameViewController*>(wizard->topViewController());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ID(), t.id);
        EXPECT_EQ(screen->identityModel()->type(), t.type);
        EXPECT_TRUE(ui::isShown(prompt));
        ui::tap(ui::findByName<QPushButton>(first->view(), "closeButton"));
        ASSERT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
        EXPECT_TRUE(ui::isShown(prompt));
    }

    // Without a delegate the cards and the close button do nothing.
    prompt->setIdentityDelegate(nullptr);
    ui::tapInWindow(window, ui::frameInWindow(views[0]).center());
    ui::tapInWindow(window, ui::frameInWindow(prompt->closeButton()).center());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(ui::isShown(prompt));

    prompt->setIdentityDelegate(screen);
    // With the delegate restored, close removes the overlay, and the selection stays on tab 2.
    ui::tapInWindow(window, ui::frameInWindow(prompt->closeButton()).center());
    EXPECT_TRUE(ui::waitUntil([&] { return overlay() == nullptr; }));
    EXPECT_EQ(tabs->selectedIndex(), 2);
}

// "RedFlagNoti" with true or false shows or hides the dot on button 1. Selecting tab 1 hides it
// and posts "MissionRefreshNoti" once, with false.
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

    // The dot comes back even while tab 1 is selected. Tapping tab 1 again hides it but posts no
    // second refresh.
    NotificationCenter::defaultCenter().post("RedFlagNoti", true);
    EXPECT_TRUE(dotShown()) << "whatever tab is selected";
    tapTab(1);
    EXPECT_FALSE(dotShown());
    EXPECT_EQ(recorder.count("MissionRefreshNoti"), 1) << "no refresh for the selected tab";
    EXPECT_EQ(backend->apiCount("User/checkIdentity"), 0);
}

TEST_F(VTTabbarControllerTest, MovingToMyTasksReloadsItsListFromTheFirstPageQuietly) {
    // The list reply is empty and comes 300 ms late, so the waits below see requests that are
    // still in flight.
    backend::Response late =
        backend::Response::envelope(0, "", QJsonObject{{"caseList", QJsonArray{}}});
    late.delayMs = 300;
    backend->reply("Case/getMyCase", late);
    store("CityID", "310100");
    install();
    // The first visit loads the list as the screen is built, then reloads it.
    tapTab(1);
    // The first visit makes two "Case/getMyCase" requests. waitForRequestsToFinish lets both
    // complete before the next visit is counted.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == 2; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    tapTab(0);
    tapTab(1);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getMyCase") == 3; }));
    // The reload asks from index 0 for 20 items. "userId" comes from the stored "7" and "cityCode"
    // from the stored "310100", both sent as numbers, and no busy HUD is shown.
    EXPECT_EQ(backend->lastApiBody("Case/getMyCase"),
              (QJsonObject{
                  {"userId", 7}, {"type", 1}, {"index", 0}, {"count", 20}, {"cityCode", 310100}}));
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0) << "no busy overlay";
}

// The first of eight taps moves the selection to tab 2, and the counter reaches "8" with nothing
// pushed. A ninth tap opens the colour-egg URLDetailViewController on tab 2's stack, whether it
// lands on tab 2 (counter "1") or tab 0 (counter "0").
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
        // The root keeps hidesBottomBarWhenPushed false, yet the tab bar is hidden while the page
        // is on top and returns after the pop.
        EXPECT_FALSE(tabs->rootController()->hidesBottomBarWhenPushed());
        // Tab 2 must be selected for its top page to decide whether the tab bar is hidden.
        if (c.ninthTab != 2) tapTab(2);
        EXPECT_TRUE(tabs->isTabBarHidden()) << "the page shows without the tab bar";
        myStack->popViewController(false);
        EXPECT_FALSE(tabs->isTabBarHidden());
        useNewWindow();
    }
}

// Seven taps and then a tap on tab 1 reset the counter to "0". Eight more taps followed by a tap
// on tab 0 still open the page and leave "0".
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
    // Clearing the root and letting events run releases the controller, after which no
    // "RedFlagNoti" observer is left.
    window->setRootViewController(nullptr);
    ui::processEvents();
    NotificationCenter::defaultCenter().post("RedFlagNoti", true);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("RedFlagNoti"), 0);
}
}  // namespace
