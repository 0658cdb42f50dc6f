/*
 * Checks URLViewController: the title its bar shows before each load, where its web view sits
 * under the app's own bar or the system bar, and that leaving deletes cookies. It also checks that
 * a covered screen drops its page for good and that targets other than web addresses load nothing.
 * The open helper builds the address with pageUrl and calls setTitleStr only for a non-null title.
 * That keeps "never set" apart from "set to empty" in the title table.
 */
#include <QLabel>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "shell/CustomNaviBar.h"
#include "shell/URLViewController.h"
#include "shell/WebFixture.h"
#include "shell/WebView.h"
#include "support/EngineViews.h"

class URLViewControllerTest : public WebFixture {
protected:
    // A null titleStr skips setTitleStr completely, while an empty QString is passed on as a set,
    // empty title.
    URLViewController* open(NavigationController* stack, const QString& path,
                            const QString& titleStr = QString()) {
        auto* screen = new URLViewController();
        screen->setTargetURL(QUrl(pageUrl(path)));
        if (!titleStr.isNull()) screen->setTitleStr(titleStr);
        return push(stack, screen);
    }
};

// A set, non-empty title shows first, while an empty or never-set one falls back to "Tavik". After
// the link is followed, the bar shows 第一页, the title of the document that was current when the
// second load began, not 第二页.
TEST_F(URLViewControllerTest, BarShowsTheTitleOfTheDocumentShownBeforeEachLoad) {
    servePage("/first.html", "第一页", "<a id='next' href='/second.html'>next</a>");
    servePage("/second.html", "第二页");
    struct Case {
        QString titleStr;  // null: never set
        QString firstTitle;
    } cases[] = {{"帮助中心", "帮助中心"}, {"", "Tavik"}, {QString(), "Tavik"}};
    for (const Case& c : cases) {
        NavigationController* stack = showStack();
        URLViewController* screen = open(stack, "/first.html", c.titleStr);
        ASSERT_TRUE(waitForPage(screen->webView(), "/first.html"));
        // The page had no document yet when its load began.
        EXPECT_EQ(barTitle(screen), c.firstTitle);
        ASSERT_TRUE(ui::waitUntil([&] { return screen->webView()->documentTitle() == "第一页"; }));
        clickLink(screen->webView(), "next");
        ASSERT_TRUE(waitForPage(screen->webView(), "/second.html"));
        // Read before the second load: the title of the page being left.
        EXPECT_EQ(barTitle(screen), "第一页");
    }
}

// showStack(true) gives the screen its own custom bar. The web view then starts 64 below the top,
// and tapping the bar's child named backTapArea pops the screen, leaving one controller.
TEST_F(URLViewControllerTest, UnderTheAppsOwnBarThePageSitsBelowItAndBackPops) {
    servePage("/page.html", "页");
    NavigationController* stack = showStack(true);
    URLViewController* screen = open(stack, "/page.html");
    ASSERT_TRUE(waitForPage(screen->webView(), "/page.html"));
    ASSERT_NE(screen->customNavBar(), nullptr);
    EXPECT_EQ(screen->webView()->geometry(), QRect(0, 64, Screen::width(), Screen::height() - 64));
    ui::tap(ui::findByName<QWidget>(screen->customNavBar(), "backTapArea"));
    EXPECT_EQ(stack->viewControllers().size(), 1);
}

// With showStack(false) there is no custom bar. The view starts at the top edge yet still loses 64
// from the height.
TEST_F(URLViewControllerTest, UnderTheSystemBarThereIsNoBarOfItsOwn) {
    servePage("/page.html", "页");
    NavigationController* stack = showStack(false);
    URLViewController* screen = open(stack, "/page.html");
    ASSERT_TRUE(waitForPage(screen->webView(), "/page.html"));
    EXPECT_EQ(screen->customNavBar(), nullptr);
    EXPECT_EQ(screen->webView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
}

// The leastCachingStored wait comes before the animated pop. The next screen's request to
// /check.html must then arrive with no cookie.
TEST_F(URLViewControllerTest, LeavingDeletesEveryCookie) {
    servePage("/login.html", "login", QString(), {{"Set-Cookie", "sid=abc; Path=/"}});
    servePage("/check.html", "check");
    NavigationController* stack = showStack();
    URLViewController* screen = open(stack, "/login.html");
    ASSERT_TRUE(waitForPage(screen->webView(), "/login.html"));
    EXPECT_TRUE(ui::waitUntil([] { return leastCachingStored(); }));
    stack->popViewController(true);

    URLViewController* next = open(stack, "/check.html");
    ASSERT_TRUE(waitForPage(next->webView(), "/check.html"));
    EXPECT_EQ(lastCookie("/check.html"), QByteArray());
}

// Once covered, the screen's webView becomes null and stays null after it is back on top.
// /page.html is requested only once, so nothing reloads on return.
TEST_F(URLViewControllerTest, APageOnceLeftDoesNotComeBack) {
    servePage("/page.html", "page");
    servePage("/over.html", "over");
    NavigationController* stack = showStack();
    URLViewController* screen = open(stack, "/page.html");
    ASSERT_TRUE(waitForPage(screen->webView(), "/page.html"));
    URLViewController* over = open(stack, "/over.html");
    EXPECT_EQ(screen->webView(), nullptr);
    ASSERT_TRUE(waitForPage(over->webView(), "/over.html"));
    stack->popViewController(false);
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(screen->webView(), nullptr);
    EXPECT_EQ(requestCount("/page.html"), 1);
}

TEST_F(URLViewControllerTest, TargetsOtherThanWebAddressesLoadNothing) {
    // None of these targets is a web address: a file path, a script URL, a tel link and an empty
    // string. For each, the underlying QWebEngineView exists but has no URL, and the custom bar is
    // still built.
    for (const char* target : {"file:///etc/passwd", "javascript:alert(1)", "tel:10086", ""}) {
        NavigationController* stack = showStack();
        auto* screen = new URLViewController();
        screen->setTargetURL(QUrl(target));
        push(stack, screen);
        QWebEngineView* engine = engineViews::viewOf(screen->webView());
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->url().isEmpty()) << target;
        EXPECT_NE(screen->customNavBar(), nullptr);
    }
}
