/*
 * Drives the application delegate's notification handlers against a window whose root is a tab bar
 * of three navigation stacks, each starting with a RootViewController. A remote notification
 * either refreshes the unread count through "News/number", pushes the message list, or presents a
 * PushLinkViewController showing the payload's web link. Calls with false as the last argument are
 * expected to change nothing. The fixture rebuilds the tabs on demand and reads the presented page
 * off the selected stack's top screen. It counts backend calls only after settling, so requests
 * still on their way are included.
 */
#include <QLabel>
#include <QLocalSocket>

#include "kits/PushKit.h"
#include "messages/MessageListViewController.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "shell/AppDelegateFixture.h"
#include "shell/CustomNaviBar.h"
#include "shell/PushLinkViewController.h"
#include "shell/RootViewController.h"
#include "shell/WebView.h"
#include "support/EngineViews.h"

namespace {
// Builds a notification's user info and leaves out any key whose value is an invalid QVariant.
// This lets cases tell an absent member apart from an empty or null one.
QVariantMap payload(const QVariant& newsId, const QVariant& linkurl) {
    QVariantMap userInfo;
    if (newsId.isValid()) userInfo.insert("newsId", newsId);
    if (linkurl.isValid()) userInfo.insert("linkurl", linkurl);
    return userInfo;
}
}  // namespace

// A launched app whose root is a tab bar of three navigation stacks.
class PushLandingTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        // The unread count answer is registered before launch, so any refresh during or after it
        // is answered.
        backend->replyEnvelope("News/number", 0, "", QJsonObject{{"unreadNum", 3}});
        for (const char* path : {"/push.html", "/second.html"}) {
            // Each page's title is its own path, which lets tests tell by title which page loaded.
            const QByteArray html = QByteArray("<title>") + path + "</title>";
            backend->route(path, [html](const backend::Request&) {
                return backend::Response::bytes(html, "text/html");
            });
        }
        launch();
        showTabs();
    }

    // Replaces the window's root with a fresh tab bar, dropping the previous bar's screens and any
    // page presented on them. After this, tabs points at the new bar.
    void showTabs(int selected = 0) {
        tabs = new TabBarController();
        QList<ViewController*> stacks;
        for (int i = 0; i < 3; ++i) {
            auto* stack = new NavigationController(new RootViewController());
            stack->setNavigationBarHidden(true);
            stacks.append(stack);
        }
        tabs->setViewControllers(stacks);
        tabs->setSelectedIndex(selected);
        delegate->window()->setRootViewController(tabs);
        // Processing events lets the new root be laid out and shown before a notification arrives.
        ui::processEvents();
    }
    NavigationController* stack(int index) const {
        return qobject_cast<NavigationController*>(tabs->viewControllers().at(index));
    }
    NavigationController* selected() const { return stack(tabs->selectedIndex()); }
    // Pushes a second screen without animation, so the selected stack becomes two deep.
    void deepen() { selected()->pushViewController(new RootViewController(), false); }

    // The page presented over the selected tab, if any.
    PushLinkViewController* presentedPage() const {
        // Only the selected stack's top screen is looked at. A page presented from any other
        // screen reads as none.
        ViewController* top = selected()->topViewController();
        return top ? qobject_cast<PushLinkViewController*>(top->presentedViewController())
                   : nullptr;
    }
    // Drops the leading slash, since baseUrl is joined directly to relative paths; "/push.html"
    // becomes baseUrl plus "push.html".
    QString link(const QString& path) const { return backend->baseUrl() + path.mid(1); }
    bool pageShows(PushLinkViewController* page, const QString& path) const {
        // A null page fails at once. Otherwise the wait lasts until the engine view holds exactly
        // this path and has stopped loading.
        return page && ui::waitUntil([&] {
                   QWebEngineView* engine = engineViews::viewOf(page->webView());
                   return engine && engine->url().path() == path && !engine->page()->isLoading();
               });
    }
    // Whether "News/number" was asked for, once every earlier request has arrived.
    int unreadRefreshes() {
        settle();
        return backend->apiCount("News/number");
    }

    TabBarController* tabs = nullptr;
};

TEST_F(PushLandingTest, ForegroundNotificationsRefreshTheCountOrShowThePage) {
    // The table pins the rules. A newsId refreshes the count only on a tab's first screen. With
    // both a newsId and a link, the news wins and no page opens. A link opens a page at any depth.
    // An empty newsId counts as none. Non-web schemes and values that are not strings open
    // nothing.
    struct Case {
        const char* name;
        QVariantMap userInfo;
        bool deeper;
        int refreshes;
        bool page;
    } cases[] = {
        {"news on a tab's first screen", payload("7", {}), false, 1, false},
        {"news deeper in the stack", payload("7", {}), true, 0, false},
        {"both on a first screen", payload("7", link("/push.html")), false, 1, false},
        {"both deeper in the stack", payload("7", link("/push.html")), true, 0, false},
        {"link on a first screen", payload({}, link("/push.html")), false, 0, true},
        {"link deeper in the stack", payload({}, link("/push.html")), true, 0, true},
        {"empty news and a link", payload("", link("/push.html")), false, 0, true},
        {"neither", payload({}, {}), false, 0, false},
        {"a link that is no web address", payload({}, "javascript:alert(1)"), false, 0, false},
        {"a file link", payload({}, "file:///etc/passwd"), false, 0, false},
        {"numbers and lists", payload(7, QVariantList{link("/push.html")}), false, 0, false},
        {"null members", payload(QVariant::fromValue(nullptr), QVariantMap{}), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes the News/number count belong to this case alone.
        backend->clearLog();
        // Fresh tabs for each case, so a page presented by the previous case does not linger.
        showTabs();
        if (c.deeper) deepen();
        const int depth = selected()->viewControllers().size();
        // A nonzero badge set first shows that every remote foreground notification resets it to
        // 0, whatever its contents.
        PushKit::shared().setBadge(4);
        delegate->willPresentNotification(c.userInfo, true);
        EXPECT_EQ(PushKit::shared().badge(), 0);
        // The kit records the payload as given, including the ones that are rejected.
        EXPECT_EQ(PushKit::shared().handledNotifications().last(), c.userInfo);
        EXPECT_EQ(unreadRefreshes(), c.refreshes);
        EXPECT_EQ(presentedPage() != nullptr, c.page);
        if (c.page) {
            EXPECT_TRUE(delegate->isShowingPushLink());
            EXPECT_TRUE(pageShows(presentedPage(), "/push.html"));
        }
        // No case may push or pop on the selected stack, because a link page is presented over the
        // stack, not pushed onto it.
        EXPECT_EQ(selected()->viewControllers().size(), depth);
    }
}

// A second link while a page is up must reuse that same page rather than present another.
TEST_F(PushLandingTest, AForegroundLinkWhileAPageShowsReloadsThatPage) {
    delegate->willPresentNotification(payload({}, link("/push.html")), true);
    PushLinkViewController* page = presentedPage();
    ASSERT_TRUE(pageShows(page, "/push.html"));
    // Once the page has a title, the bar shows it at the next load.
    ASSERT_TRUE(ui::waitUntil([&] { return page->webView()->documentTitle() == "/push.html"; }));

    delegate->willPresentNotification(payload({}, link("/second.html")), true);
    EXPECT_EQ(presentedPage(), page);
    EXPECT_TRUE(pageShows(page, "/second.html"));
    // Checked right after the second page has loaded, the bar still shows the first page's title.
    EXPECT_EQ(page->customNavBar()->titleLabel()->text(), "/push.html");
}

// reloadWithUrl blanks the bar title even for an address that is not a web address. The label is
// set by hand first so the blanking can be seen.
TEST_F(PushLandingTest, ReloadBlanksTheBarTitleUntilTheNextLoad) {
    delegate->willPresentNotification(payload({}, link("/push.html")), true);
    PushLinkViewController* page = presentedPage();
    ASSERT_TRUE(pageShows(page, "/push.html"));
    page->customNavBar()->titleLabel()->setText("旧标题");
    page->reloadWithUrl("not a web address");
    EXPECT_EQ(page->customNavBar()->titleLabel()->text(), "");
}

TEST_F(PushLandingTest, ClosingThePageLetsTheNextLinkOpenANewOne) {
    delegate->willPresentNotification(payload({}, link("/push.html")), true);
    PushLinkViewController* first = presentedPage();
    ASSERT_NE(first, nullptr);
    // The web view starts just below the 64-pixel-high custom bar.
    EXPECT_EQ(first->webView()->geometry().top(), 64);
    bool stillPresentedWhenCalled = false;
    // The landing's own close callback is wrapped, so the test can see whether the page is still
    // presented when the callback runs, and then still run it.
    const auto landingCallBack = first->closeCallBack();
    first->setCloseCallBack([&] {
        stillPresentedWhenCalled = presentedPage() == first;
        landingCallBack();
    });
    ui::tap(ui::findByName<QWidget>(first->customNavBar(), "closeButton"));
    EXPECT_TRUE(stillPresentedWhenCalled);
    EXPECT_EQ(presentedPage(), nullptr);
    EXPECT_FALSE(delegate->isShowingPushLink());
    // Events are drained so the dismissal completes before the next notification.
    ui::processEvents();

    delegate->willPresentNotification(payload({}, link("/second.html")), true);
    ASSERT_NE(presentedPage(), nullptr);
    EXPECT_TRUE(pageShows(presentedPage(), "/second.html"));
}

TEST_F(PushLandingTest, APageGoneWithItsScreenDoesNotSwallowTheNextLink) {
    delegate->willPresentNotification(payload({}, link("/push.html")), true);
    ASSERT_TRUE(delegate->isShowingPushLink());
    // The delegate must not take its record of a shown page as current once that page's screens
    // are gone.
    showTabs();  // signed out and in again: the old screens and their page are gone
    delegate->willPresentNotification(payload({}, link("/second.html")), true);
    EXPECT_TRUE(pageShows(presentedPage(), "/second.html"));
}

TEST_F(PushLandingTest, OpenedNewsShowsTheMessageListWithoutTheTabBar) {
    // Both a news-only payload and one that also has a link open the message list on tab 2, the
    // selected one. The link is ignored.
    for (const QVariantMap& userInfo : {payload("7", {}), payload("7", link("/push.html"))}) {
        showTabs(2);
        delegate->didReceiveNotificationResponse(userInfo, true);
        // Exactly one list is pushed on the selected stack, while the other stacks stay one deep.
        ASSERT_EQ(stack(2)->viewControllers().size(), 2);
        auto* list = qobject_cast<MessageListViewController*>(stack(2)->topViewController());
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(tabs->isTabBarHidden());
        EXPECT_EQ(presentedPage(), nullptr);
        EXPECT_EQ(stack(0)->viewControllers().size(), 1);
        // Going back pops the list and brings the tab bar back.
        ui::tap(ui::findByName<QWidget>(list->customNavBar(), "backTapArea"));
        EXPECT_EQ(stack(2)->viewControllers().size(), 1);
        EXPECT_FALSE(tabs->isTabBarHidden());
    }
}

// An opened link presents a page over the deepened stack, but the delegate does not count it as a
// shown push link.
TEST_F(PushLandingTest, AnOpenedLinkPresentsAPageOfItsOwn) {
    deepen();
    delegate->didReceiveNotificationResponse(payload({}, link("/push.html")), true);
    PushLinkViewController* page = presentedPage();
    ASSERT_NE(page, nullptr);
    // Unlike a page landed in the foreground, a page opened this way has no close callback set.
    EXPECT_FALSE(page->closeCallBack());
    EXPECT_FALSE(delegate->isShowingPushLink());
    EXPECT_TRUE(pageShows(page, "/push.html"));
    ui::tap(ui::findByName<QWidget>(page->customNavBar(), "closeButton"));
    EXPECT_EQ(presentedPage(), nullptr);
}

TEST_F(PushLandingTest, WithoutTheTabBarOnlyTheKitHearsOfIt) {
    // With a plain navigation stack as root, neither handler finds the tab bar it acts on.
    delegate->window()->setRootViewController(new NavigationController(new RootViewController()));
    ui::processEvents();
    const QVariantMap userInfo = payload("7", link("/push.html"));
    delegate->didReceiveNotificationResponse(userInfo, true);
    delegate->willPresentNotification(payload({}, link("/push.html")), true);
    // Both payloads still reach the kit's record, even though nothing else reacts.
    EXPECT_EQ(PushKit::shared().handledNotifications().size(), 2);
    EXPECT_EQ(unreadRefreshes(), 0);
    EXPECT_FALSE(delegate->isShowingPushLink());
    auto* root = qobject_cast<NavigationController*>(delegate->window()->rootViewController());
    EXPECT_EQ(root->viewControllers().size(), 1);
    EXPECT_EQ(root->topViewController()->presentedViewController(), nullptr);
}

TEST_F(PushLandingTest, LocalNotificationsAreLeftAlone) {
    // The record is compared against its earlier size, so only these two calls count.
    const int handled = PushKit::shared().handledNotifications().size();
    delegate->willPresentNotification(payload({}, link("/push.html")), false);
    delegate->didReceiveNotificationResponse(payload("7", {}), false);
    EXPECT_EQ(PushKit::shared().handledNotifications().size(), handled);
    EXPECT_EQ(presentedPage(), nullptr);
    EXPECT_EQ(selected()->viewControllers().size(), 1);
}

// didReceiveRemoteNotification decides by application state. While active, it refreshes the count
// and leaves the stack alone. In the background, it pushes the message list; the count staying at
// 1 shows there is no second refresh.
TEST_F(PushLandingTest, OlderSystemsLandByTheApplicationState) {
    PushKit::shared().setBadge(2);
    delegate->didReceiveRemoteNotification(payload("7", {}));
    EXPECT_EQ(PushKit::shared().badge(), 0);
    EXPECT_EQ(unreadRefreshes(), 1);
    EXPECT_EQ(selected()->viewControllers().size(), 1);

    Application::shared().enterBackground();
    delegate->didReceiveRemoteNotification(payload("7", {}));
    EXPECT_EQ(selected()->viewControllers().size(), 2);
    EXPECT_EQ(unreadRefreshes(), 1);
}

TEST_F(PushLandingTest, ANotificationSentToTheRunningAppLands) {
    QLocalSocket socket;
    // The kit's local socket takes a JSON object followed by a newline. The "present" action goes
    // the foreground way and causes one refresh.
    socket.connectToServer(PushKit::notificationSocketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(R"({"action":"present","userInfo":{"newsId":"9"}})"
                 "\n");
    EXPECT_TRUE(ui::waitUntil([&] { return backend->apiCount("News/number") == 1; }));
}

TEST_F(PushLandingTest, ANotificationOpenedWhileTheAppRunsShowsTheMessageList) {
    QLocalSocket socket;
    socket.connectToServer(PushKit::notificationSocketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    // The "open" action goes the opened-notification way: the list is pushed and no refresh is
    // asked for.
    socket.write(R"({"action":"open","userInfo":{"newsId":"9"}})"
                 "\n");
    EXPECT_TRUE(ui::waitUntil([&] {
        return qobject_cast<MessageListViewController*>(selected()->topViewController()) != nullptr;
    }));
    EXPECT_EQ(backend->apiCount("News/number"), 0);
}
