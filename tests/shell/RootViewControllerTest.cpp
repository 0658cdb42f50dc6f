/*
 * Tests RootViewController's role check and what follows from it. The check decides whether
 * "User/checkIdentity" is asked, what is stored under "type" and "compId" in the user defaults,
 * and whether an identity overlay over the main tab bar or an employer notice appears. The fixture
 * installs its own application delegate around a test window and stores user ID "42". It builds a
 * navigation stack either inside a tab bar that answers to the main bar's class name or directly
 * as the window's root. Further tests cover the role-card wizard, the custom bar, the push alias
 * and the message list push.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <cstring>
#include <functional>

#include "kits/PushKit.h"
#include "messages/MessageListViewController.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "registration/PersonNameViewController.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "shell/IDView.h"
#include "shell/IdentityModel.h"
#include "shell/RootViewController.h"
#include "support/AppTest.h"

namespace {
// Answers to the role checks as the app's main tab bar would, without being it.
class MainTabBarStandIn : public TabBarController {
public:
    // Returning this for that class name makes name-based checks through qt_metacast, such as
    // QObject::inherits, treat this bar as the main one. Every other name goes to the base class.
    void* qt_metacast(const char* name) override {
        if (name && std::strcmp(name, "VTTabbarController") == 0) return this;
        return TabBarController::qt_metacast(name);
    }
};

// Hands the test's window to code that asks the application delegate for it. Its launch does
// nothing and reports success.
class RootWindowDelegate : public ApplicationDelegate {
public:
    explicit RootWindowDelegate(Window* window) : window_(window) {}
    bool didFinishLaunching(const QVariantMap&) override { return true; }
    Window* window() const override { return window_; }

private:
    Window* window_;
};

// Counts only overlays that are shown, so a hidden overlay still among the children is not
// counted.
QList<IDView*> shownOverlays(QWidget* root) {
    QList<IDView*> shown;
    for (IDView* overlay : root->findChildren<IDView*>())
        if (ui::isShown(overlay)) shown.append(overlay);
    return shown;
}

class RootViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        delegate = std::make_unique<RootWindowDelegate>(window);
        Application::shared().setDelegate(delegate.get());
        // This user ID is what the check sends and what the push alias is set to.
        UserDefaults::standardUserDefaults().setObject("42", "userID");
    }
    void TearDown() override {
        // The delegate is unset before teardown, so the application keeps no pointer to it once
        // the fixture frees it.
        Application::shared().setDelegate(nullptr);
        AppTest::TearDown();
    }
    // A screen inside a navigation stack, as the root of the window (on the main tab bar
    // when `onMainScreen`).
    RootViewController* showScreen(bool onMainScreen = true) {
        auto* screen = new RootViewController();
        auto* navigation = new NavigationController(screen);
        // Each call replaces the window's root. tabs keeps pointing at the last main bar made,
        // even after an off-bar screen is shown.
        if (onMainScreen) {
            tabs = new MainTabBarStandIn();
            tabs->setViewControllers({navigation});
            window->setRootViewController(tabs);
        } else {
            window->setRootViewController(navigation);
        }
        ui::processEvents();
        return screen;
    }
    // A null type removes the key, unlike an empty string, so cases can tell absent from empty.
    static void storeType(const char* type) {
        if (type)
            UserDefaults::standardUserDefaults().setObject(QString(type), "type");
        else
            UserDefaults::standardUserDefaults().removeObjectForKey("type");
    }
    static QString stored(const char* key) {
        return UserDefaults::standardUserDefaults().stringForKey(key);
    }
    // Returns the first alert found anywhere under the window, or null if there is none.
    VTAlertView* notice() const { return window->findChild<VTAlertView*>(); }

    Window* window = nullptr;
    TabBarController* tabs = nullptr;
    std::unique_ptr<RootWindowDelegate> delegate;
};

// For "master" and "compB", the stored role is enough: no request, no overlay and no notice.
TEST_F(RootViewControllerTest, AStoredWorkerOrTeamRoleAsksNothingAndShowsNothing) {
    for (const char* type : {"master", "compB"}) {
        storeType(type);
        RootViewController* screen = showScreen();
        screen->isShowIdentity();
        ui::processEvents();
        EXPECT_EQ(backend->apiCount("User/checkIdentity"), 0) << type;
        EXPECT_TRUE(shownOverlays(window).isEmpty()) << type;
        EXPECT_EQ(notice(), nullptr) << type;
    }
}

// A stored "compA" shows the notice at once without asking. Tapping its only button deletes the
// notice, which the QPointer detects by turning null.
TEST_F(RootViewControllerTest, AStoredEmployerSeesTheNoticeAtOnce) {
    storeType("compA");
    RootViewController* screen = showScreen();
    screen->isShowIdentity();
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(backend->apiCount("User/checkIdentity"), 0);
    EXPECT_EQ(notice()->title(), "Tavik提醒");
    EXPECT_EQ(notice()->alertViewStyle(), 2);
    EXPECT_EQ(notice()->textAlignment(), 1);
    EXPECT_TRUE(notice()->message().startsWith("金主您好，当前我们暂时未开放雇主相关功能"));
    EXPECT_TRUE(notice()->message().endsWith("进行管理操作。"));
    EXPECT_EQ(notice()->buttonTitleList(), QStringList{"好的"});
    QPointer<VTAlertView> alert = notice();
    ui::tap(ui::findByText(alert, "好的"));
    EXPECT_TRUE(ui::waitUntil([&] { return alert.isNull(); }));
}

// When the stored type is absent, empty or "NO", the check is sent. Its answer is traced case by
// case: "no" is stored as "NO" and shows the overlay; "compA" shows the notice; "compB" also
// stores compId 88 as the string "88"; "master" stores no compId.
TEST_F(RootViewControllerTest, WithoutARoleTheAnswerDecidesWhatIsStoredAndShown) {
    struct Case {
        const char* stored;
        QJsonObject retObj;
        const char* type;
        const char* compId;
        bool overlay;
        bool notice;
    } cases[] = {
        {nullptr, {{"type", "no"}}, "NO", nullptr, true, false},
        {"", {{"type", "compA"}}, "compA", nullptr, false, true},
        {"NO", {{"type", "compB"}, {"compId", 88}}, "compB", "88", false, false},
        {"NO", {{"type", "master"}, {"compId", 88}}, "master", nullptr, false, false},
    };
    for (const Case& c : cases) {
        storeType(c.stored);
        UserDefaults::standardUserDefaults().removeObjectForKey("compId");
        backend->clearLog();
        backend->replyEnvelope("User/checkIdentity", "0", "", c.retObj);
        RootViewController* screen = showScreen();
        screen->isShowIdentity();
        // The stored type changing is the sign the answer was handled. Events are then drained so
        // the overlay or notice appears.
        ASSERT_TRUE(ui::waitUntil([&] { return stored("type") == c.type; })) << c.type;
        ui::processEvents();
        ASSERT_EQ(backend->apiCount("User/checkIdentity"), 1);
        // The stored string "42" is sent as a JSON number.
        EXPECT_EQ(backend->lastApiBody("User/checkIdentity"), (QJsonObject{{"userID", 42}}));
        EXPECT_EQ(stored("compId"), c.compId ? QString(c.compId) : QString()) << c.type;
        // Overlays are looked for under the tab bar's view, which is where they are placed.
        EXPECT_EQ(shownOverlays(tabs->view()).size(), c.overlay ? 1 : 0) << c.type;
        EXPECT_EQ(notice() != nullptr, c.notice) << c.type;
        // The notice is deleted so that the next case's notice() finds only its own.
        if (notice()) delete notice();
    }
}

// A nonzero code only shows the envelope's message as a toast and keeps the stored type.
TEST_F(RootViewControllerTest, ARefusedOrMalformedAnswerStoresNothingAndShowsNoOverlay) {
    storeType("NO");
    backend->replyEnvelope("User/checkIdentity", 1, "用户不存在");
    RootViewController* screen = showScreen();
    screen->callCheckIdentity();
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts() == QStringList{"用户不存在"}; }));
    EXPECT_EQ(stored("type"), "NO");

    // Each of these successful payloads is either not an object or lacks a string type. Each one
    // removes the stored type and shows nothing.
    const QJsonValue payloads[] = {QJsonValue(), QJsonValue("no"), QJsonArray{1},
                                   QJsonObject{{"type", QJsonValue()}},
                                   QJsonObject{{"type", QJsonObject{}}}};
    for (const QJsonValue& payload : payloads) {
        storeType("NO");
        backend->clearLog();
        backend->replyEnvelope("User/checkIdentity", 0, "", payload);
        screen->callCheckIdentity();
        // The key's removal is the sign the answer was handled.
        ASSERT_TRUE(
            ui::waitUntil([&] { return !UserDefaults::standardUserDefaults().hasKey("type"); }));
        EXPECT_TRUE(shownOverlays(window).isEmpty());
        EXPECT_EQ(notice(), nullptr);
    }
}

// Off the main bar, showIDAlert shows nothing. On it, a second call does not add a second overlay.
TEST_F(RootViewControllerTest, TheOverlayShowsOnlyOverTheMainTabBarAndOnlyOnce) {
    RootViewController* elsewhere = showScreen(false);
    elsewhere->showIDAlert();
    EXPECT_TRUE(shownOverlays(window).isEmpty());

    RootViewController* screen = showScreen(true);
    screen->showIDAlert();
    screen->showIDAlert();
    ui::processEvents();
    const QList<IDView*> overlays = shownOverlays(window);
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_EQ(overlays[0]->parentWidget(), tabs->view());
    // The overlay covers the bar's whole view, 375 by 667 here, with a translucent black
    // background. Its close button hides it again.
    EXPECT_EQ(overlays[0]->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(overlays[0]->palette().color(QPalette::Window), QColor(0, 0, 0, 179));

    ui::tap(ui::findByName<QPushButton>(overlays[0], "identityClose"));
    EXPECT_TRUE(ui::waitUntil([&] { return shownOverlays(window).isEmpty(); }));
}

TEST_F(RootViewControllerTest, DismissViewRemovesTheOverlayOfEveryScreen) {
    RootViewController* screen = showScreen();
    // Posting with no overlay must be harmless. Once an overlay is shown, the same post removes
    // it.
    NotificationCenter::defaultCenter().post("dismissView");  // nothing to remove yet
    screen->showIDAlert();
    ASSERT_EQ(shownOverlays(window).size(), 1);
    NotificationCenter::defaultCenter().post("dismissView");
    EXPECT_TRUE(ui::waitUntil([&] { return shownOverlays(window).isEmpty(); }));
}

// Tags 1001 to 1003 are the overlay's cards, and any other tag given to identityInfo, such as 7,
// leads to the employer wizard. Each choice sets the screen's identity model type and presents a
// bar-less stack. The stack's first screen gets the card's index as its ID and shares the same
// model.
TEST_F(RootViewControllerTest, ChoosingARoleCardPresentsTheWizardForThatRole) {
    struct Case {
        int tag;
        const char* type;
        int id;
        const char* title;
    } cases[] = {{1001, "master", 0, "个人注册"},
                 {1002, "compB", 1, "团队注册"},
                 {1003, "compA", 2, "我是雇主"},
                 {7, "compA", 2, "我是雇主"}};
    for (const Case& c : cases) {
        RootViewController* screen = showScreen();
        if (c.tag >= 1001 && c.tag <= 1003) {
            screen->showIDAlert();
            QWidget* card = ViewTag::viewWithTag(screen->idAlert(), c.tag);
            ASSERT_NE(card, nullptr) << c.tag;
            ui::tap(card);
        } else {
            screen->identityInfo(c.tag);
        }
        auto* navigation = qobject_cast<NavigationController*>(screen->presentedViewController());
        ASSERT_NE(navigation, nullptr) << c.tag;
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        auto* first = qobject_cast<PersonNameViewController*>(navigation->topViewController());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ID(), c.id);
        EXPECT_EQ(first->identityModel(), screen->identityModel());
        EXPECT_EQ(screen->identityModel()->type(), c.type);
        EXPECT_EQ(first->customNavBar()->titleLabel()->text(), c.title);
        // The overlay stays under the wizard until it posts "dismissView".
        if (screen->idAlert()) {
            EXPECT_TRUE(ui::isShown(screen->idAlert()));
        }

        // Closing the wizard dismisses it, so the next case starts with nothing presented.
        ui::tap(ui::findByName<QPushButton>(first->view(), "closeButton"));
        EXPECT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
    }
}

// No bar exists until creatCustomNaviBar, and a second call reuses the first bar. The bar is 375
// by 64 at the top. Although added after other content, it ends up last among the view's children,
// so it is drawn above them.
TEST_F(RootViewControllerTest, TheBarIsMadeOnceOnTopOfTheGreyView) {
    RootViewController* screen = showScreen();
    EXPECT_EQ(screen->customNavBar(), nullptr);
    EXPECT_EQ(screen->view()->palette().color(QPalette::Window), QColor("#f0f0f0"));
    new QLabel("content", screen->view());
    screen->creatCustomNaviBar();
    CustomNaviBar* bar = screen->customNavBar();
    screen->creatCustomNaviBar();
    EXPECT_EQ(screen->customNavBar(), bar);
    EXPECT_EQ(screen->view()->findChildren<CustomNaviBar*>().size(), 1);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 375, 64));
    EXPECT_EQ(screen->view()->children().last(), bar);
}

// true sets the alias to the stored user ID, false sets it empty, and true with no stored user ID
// leaves no value. Each call reaches the kit, so three calls are counted.
TEST_F(RootViewControllerTest, ThePushAliasIsTheUserIdOrEmpty) {
    RootViewController screen;
    screen.setNotikAlias(true);
    EXPECT_EQ(PushKit::shared().alias(), std::optional<QString>("42"));
    screen.setNotikAlias(false);
    EXPECT_EQ(PushKit::shared().alias(), std::optional<QString>(""));
    UserDefaults::standardUserDefaults().removeObjectForKey("userID");
    screen.setNotikAlias(true);
    EXPECT_EQ(PushKit::shared().alias(), std::nullopt);
    EXPECT_EQ(PushKit::shared().aliasCalls(), 3);
}

// The list is pushed with the bottom bar hidden for it alone. The pushing screen's own flag stays
// false, and popping back shows the bar again.
TEST_F(RootViewControllerTest, TheMessageListIsPushedWithoutTheTabBar) {
    RootViewController* screen = showScreen();
    NavigationController* navigation = screen->navigationController();
    screen->pushMsgListController();
    auto* messages = qobject_cast<MessageListViewController*>(navigation->topViewController());
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(navigation->hidesBottomBarForTop());
    EXPECT_FALSE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(messages->customNavBar()->titleLabel()->text(), "消息中心");
    QWidget* back = ui::findByName<QPushButton>(messages->view(), "backTapArea");
    ui::tap(back);
    EXPECT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == screen; }));
    EXPECT_FALSE(navigation->hidesBottomBarForTop());
}

// A screen that goes while its role check is on the way (a sign-out, a refused background
// sign-in or "ChangeRoot" replace the window's root) leaves the answer to be stored, without
// the overlay, as long as the same user is still signed in: a sign-out or another user's
// sign-in in between wins.
TEST_F(RootViewControllerTest, ARoleAnsweredAfterItsScreenWentIsStoredForTheSameUserOnly) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    struct Case {
        const char* name;
        std::function<void()> between;
        QString type;
        QString compId;
    };
    // Between the request and the new root, each case changes the defaults: nothing, a sign-out
    // (isOnline and type set to "NO"), or userID 43. Only the first case stores the held answer.
    const Case cases[] = {
        {"the root replaced", [] {}, "compB", "9"},
        {"signed out",
         [&] {
             defaults.setObject("NO", "isOnline");
             defaults.setObject("NO", "type");
         },
         "NO", ""},
        {"another user signed in", [&] { defaults.setObject("43", "userID"); }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.setObject("42", "userID");
        defaults.setObject("YES", "isOnline");
        defaults.removeObjectForKey("type");
        defaults.removeObjectForKey("compId");
        // The answer is held so the screen can be replaced while its request is still on the way.
        backend->holdBack(
            "User/checkIdentity",
            backend::Response::envelope(0, "", QJsonObject{{"type", "compB"}, {"compId", 9}}));
        const QPointer<RootViewController> screen(showScreen());
        screen->isShowIdentity();
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        c.between();
        RootViewController* next = showScreen();
        // Waiting for the QPointer to clear makes sure the screen is deleted before the answer
        // arrives.
        ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));

        backend->releaseHeld();
        // Stored values are read only after the request has finished and its handling has run.
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        EXPECT_EQ(stored("type"), c.type);
        EXPECT_EQ(stored("compId"), c.compId);
        EXPECT_TRUE(shownOverlays(window).isEmpty());
        // The new screen has made no overlay of its own either.
        EXPECT_EQ(next->idAlert(), nullptr);
    }
}
}  // namespace
