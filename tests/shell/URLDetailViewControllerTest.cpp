/*
 * Checks the pushed web screen URLDetailViewController: which addresses it refuses, sending the
 * stack back to its first screen, that its bar title stays fixed while pages change, the red
 * colour-egg background, and that being covered takes its page down and clears cookies. Each test
 * builds a stack with WebFixture's showStack and pushes screens through open. It then waits on the
 * screen's web view and reads the backend's request log to learn what was actually loaded.
 */
#include <QLabel>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"
#include "shell/URLDetailViewController.h"
#include "shell/WebFixture.h"
#include "shell/WebView.h"
#include "support/EngineViews.h"

class URLDetailViewControllerTest : public WebFixture {
protected:
    // The address and the colour-egg flag are set before push, so both are in place when the stack
    // first shows the screen. The helper hands back the pushed screen for later checks.
    URLDetailViewController* open(NavigationController* stack, const QString& address,
                                  bool colorEgg = false) {
        auto* screen = new URLDetailViewController();
        screen->setTargetURL(QUrl(address));
        screen->setIsColorEgg(colorEgg);
        return push(stack, screen);
    }
};

// The route answers every path that begins with /invite/download, so a refused load that still
// went out would show in the log. The refused cases show that the path and the id=test query are
// matched without regard to case. An extra query (from=app) or another id value (test2) is let
// through.
TEST_F(URLDetailViewControllerTest, RefusesTheDownloadAndTestPagesAndGoesBackToTheRoot) {
    backend->route("/invite/download*", [](const backend::Request&) {
        return backend::Response::bytes("<title>download</title>", "text/html");
    });
    servePage("/index.html", "site");
    struct Case {
        QString path;
        bool refused;
    } cases[] = {{"invite/download", true},           {"INVITE/Download", true},
                 {"index.html?id=test", true},        {"index.html?id=TEST", true},
                 {"invite/download?from=app", false}, {"index.html?id=test2", false}};
    // The log is cleared and a new stack is built for each case, so request counts and stack sizes
    // belong to that case alone.
    for (const Case& c : cases) {
        backend->clearLog();
        NavigationController* stack = showStack();
        push(stack, new RootViewController());
        URLDetailViewController* screen = open(stack, backend->baseUrl() + c.path);
        // A refused screen leaves one controller in the stack: the stack's own first screen, below
        // the RootViewController pushed here. An accepted one leaves three: that first screen, the
        // root and this screen.
        if (c.refused) {
            EXPECT_TRUE(ui::waitUntil([&] { return stack->viewControllers().size() == 1; }))
                << c.path.toStdString();
            // QUrl(c.path).path() drops the query, so "index.html?id=test" counts the requests
            // made to /index.html.
            EXPECT_EQ(requestCount("/" + QUrl(c.path).path()), 0) << c.path.toStdString();
        } else {
            EXPECT_TRUE(waitForPage(screen->webView(), "/" + QUrl(c.path).path()))
                << c.path.toStdString();
            EXPECT_EQ(stack->viewControllers().size(), 3);
        }
    }
}

// The bar keeps "Tavik" while the page's document title becomes 第一页 and a link then leads to a
// second page. The web view starts 64 below the top, spans the full width and loses 64 from the
// height.
TEST_F(URLDetailViewControllerTest, KeepsItsTitleWhateverThePageShows) {
    servePage("/first.html", "第一页", "<a id='next' href='/second.html'>next</a>");
    servePage("/second.html", "第二页");
    NavigationController* stack = showStack();
    URLDetailViewController* screen = open(stack, pageUrl("/first.html"));
    EXPECT_EQ(screen->title(), "Tavik");
    ASSERT_TRUE(waitForPage(screen->webView(), "/first.html"));
    // Waiting until the page's own title is readable shows that the bar's "Tavik" is kept in spite
    // of it, not shown only because no title was loaded yet.
    ASSERT_TRUE(ui::waitUntil([&] { return screen->webView()->documentTitle() == "第一页"; }));
    clickLink(screen->webView(), "next");
    ASSERT_TRUE(waitForPage(screen->webView(), "/second.html"));
    EXPECT_EQ(barTitle(screen), "Tavik");
    EXPECT_EQ(screen->webView()->geometry(), QRect(0, 64, Screen::width(), Screen::height() - 64));
    EXPECT_TRUE(ui::waitUntil([] { return leastCachingStored(); }));
}

// Even on about:blank, which has no content of its own, the colour-egg screen's page background is
// #fe515f and its custom bar is shown. A plain screen with the same address does not get that
// colour.
TEST_F(URLDetailViewControllerTest, TheColourEggPageShowsRedUntilItPaints) {
    NavigationController* stack = showStack();
    URLDetailViewController* egg = open(stack, "about:blank", true);
    EXPECT_EQ(engineViews::pageOf(egg->webView())->backgroundColor(), QColor("#fe515f"));
    EXPECT_TRUE(ui::isShown(egg->customNavBar()));
    URLDetailViewController* plain = open(stack, "about:blank", false);
    EXPECT_NE(engineViews::pageOf(plain->webView())->backgroundColor(), QColor("#fe515f"));
}

// /login.html sets a cookie. Covering the screen empties its document but keeps its web view
// object. A later screen's request to /check.html then carries no cookie.
TEST_F(URLDetailViewControllerTest, LeavingTakesThePageDownAndDeletesTheCookies) {
    servePage("/login.html", "login", QString(), {{"Set-Cookie", "sid=abc; Path=/"}});
    servePage("/check.html", "check");
    NavigationController* stack = showStack();
    URLDetailViewController* screen = open(stack, pageUrl("/login.html"));
    ASSERT_TRUE(waitForPage(screen->webView(), "/login.html"));
    ASSERT_TRUE(ui::waitUntil([&] { return screen->webView()->documentTitle() == "login"; }));
    // Another screen over it: its page is taken down, the view stays the screen's.
    open(stack, "about:blank");
    EXPECT_FALSE(ui::isShown(screen->webView()));
    EXPECT_NE(screen->webView(), nullptr);
    EXPECT_TRUE(ui::waitUntil([&] { return screen->webView()->documentTitle().isEmpty(); }));
    // Only the blank screen on top is popped; the login screen stays in the stack. So the missing
    // cookie on /check.html comes from the login screen having been covered.
    stack->popViewController(false);

    URLDetailViewController* next = open(stack, pageUrl("/check.html"));
    ASSERT_TRUE(waitForPage(next->webView(), "/check.html"));
    EXPECT_EQ(lastCookie("/check.html"), QByteArray());
}
