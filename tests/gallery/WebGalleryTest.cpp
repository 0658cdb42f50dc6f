/*
 * Captures the in-app web screens against a help page served by the test backend. SetUp registers
 * the page's route and builds a window rooted at a navigation stack with its bar hidden. Each test
 * then pushes or presents a screen aimed at the page, waits until its engine view has finished
 * loading that path, and saves the window. One test instead polls a pixel for a page colour.
 * Another test points the engine library at a file that does not exist, to capture the fallback
 * text, and puts the path back afterwards.
 */
#include <QLabel>

#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "shell/CustomNaviBar.h"
#include "shell/PushLinkViewController.h"
#include "shell/RootViewController.h"
#include "shell/URLDetailViewController.h"
#include "shell/URLViewController.h"
#include "shell/WebEngine.h"
#include "shell/WebView.h"
#include "support/AppTest.h"
#include "support/EngineViews.h"
#include "support/Gallery.h"

class WebGalleryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const QByteArray html =
            "<!DOCTYPE html><html><head><meta charset='utf-8'><title>帮助中心</title></head>"
            "<body style='font-family: sans-serif; padding: 12px'><h3>常见问题</h3>"
            "<p>1. 如何抢单？在任务大厅选择任务，点击抢单。</p>"
            "<p>2. 佣金何时到账？审核通过后进入钱包。</p></body></html>";
        // The content type names utf-8, matching the page's meta tag, so the Chinese text is
        // decoded in one agreed charset.
        backend->route("/help.html", [html](const backend::Request&) {
            return backend::Response::bytes(html, "text/html; charset=utf-8");
        });
        window = makeWindow();
        stack = new NavigationController(new RootViewController());
        stack->setNavigationBarHidden(true);
        window->setRootViewController(stack);
    }
    // The base URL is joined directly with "help.html", so it is expected to end in a slash.
    QUrl help() const { return QUrl(backend->baseUrl() + "help.html"); }
    // Returns false at once for a null view. Otherwise it waits up to 15 seconds until the engine
    // view exists, its URL path is exactly "/help.html" and it has stopped loading. An engine
    // still on a blank page, or still mid-load, keeps the wait going.
    static bool loaded(WebView* webView) {
        return webView && ui::waitUntil(
                              [&] {
                                  QWebEngineView* engine = engineViews::viewOf(webView);
                                  return engine && engine->url().path() == "/help.html" &&
                                         !engine->page()->isLoading();
                              },
                              15000);
    }

    Window* window = nullptr;
    NavigationController* stack = nullptr;
};

TEST_F(WebGalleryTest, HelpPage) {
    auto* screen = new URLViewController();
    screen->setTargetURL(help());
    screen->setTitleStr("帮助中心");
    stack->pushViewController(screen, false);
    ASSERT_TRUE(loaded(screen->webView()));
    EXPECT_FALSE(saveToGallery(window, "web_help_page").isEmpty());
}

TEST_F(WebGalleryTest, PushedLink) {
    auto* page = new PushLinkViewController();
    page->setTargetURL(help());
    // Presented modally from the stack's current top screen instead of being pushed, so the
    // capture shows the presented page over the root.
    stack->topViewController()->presentViewController(page, false);
    ASSERT_TRUE(loaded(page->webView()));
    EXPECT_FALSE(saveToGallery(window, "web_pushed_link").isEmpty());
}

TEST_F(WebGalleryTest, ColourEggPage) {
    auto* screen = new URLDetailViewController();
    // This screen is given no URL. The wait below checks the window's centre pixel against the
    // expected colour, not a page load.
    screen->setIsColorEgg(true);
    stack->pushViewController(screen, false);
    // The engine draws the page's colour on its own time, some moments after the screen is
    // shown.
    const QColor egg("#fe515f");
    // The grab is repeated each poll, because one early grab would show the screen before the
    // engine has drawn.
    EXPECT_TRUE(ui::waitUntil(
        [&] { return window->grab().toImage().pixelColor(window->rect().center()) == egg; },
        15000));
    EXPECT_FALSE(saveToGallery(window, "web_colour_egg").isEmpty());
}

TEST_F(WebGalleryTest, PageWithoutTheWebEngine) {
    // The current library path is kept here and restored on the test's last line, so later tests
    // see the real path again.
    const QString library = WebEngine::libraryPath();
    WebEngine::setLibraryPathForTesting(homePath() + "/missing/libvantiro_webengine.so");
    auto* screen = new URLViewController();
    screen->setTargetURL(help());
    screen->setTitleStr("帮助中心");
    stack->pushViewController(screen, false);
    ui::processEvents();
    // With the library absent, the failure text is looked for inside the web view's area and must
    // be visible, not just present.
    EXPECT_TRUE(ui::isShown(ui::findByText(screen->webView(), "网页无法打开")));
    EXPECT_FALSE(saveToGallery(window, "web_unavailable").isEmpty());
    WebEngine::setLibraryPathForTesting(library);
}
