/*
 * Helpers for the web screen tests, built on the fake back end and the shared engine views. A page
 * is registered with servePage, reached through pageUrl, and the requests it drew are read back
 * with requestCount and lastCookie. Screens are hosted by showStack and pushScreen. waitForPage
 * and clickLink act on the engine view behind a WebView.
 */
#include "shell/WebFixture.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"
#include "shell/WebView.h"
#include "support/EngineViews.h"

using backend::Response;

void WebFixture::SetUp() {
    AppTest::SetUp();
    // Runs after the base set-up, so each test starts without the cookies an earlier test left in
    // the profile.
    WebView::deleteAllCookies();
}

void WebFixture::servePage(const QString& path, const QString& title, const QString& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers) {
    // An empty title gives no title element at all, so the page's document title stays empty.
    const QString head = title.isEmpty() ? QString() : "<title>" + title + "</title>";
    const QByteArray html = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + head +
                             "</head><body>" + body + "</body></html>")
                                .toUtf8();
    // The handler keeps its own copies of the page and headers, because it is called long after
    // this method has returned.
    backend->route(path, [html, headers](const backend::Request&) {
        Response response = Response::bytes(html, "text/html; charset=utf-8");
        response.headers = headers;
        return response;
    });
}

QString WebFixture::pageUrl(const QString& path) const {
    // Drops the path's first character, its leading slash, before joining it to the base address:
    // "/page.html" is joined as "page.html".
    return backend->baseUrl() + path.mid(1);
}

QByteArray WebFixture::lastCookie(const QString& path) const {
    const auto requests = backend->requests(path);
    // Without any request to `path`, this gives an empty array rather than failing.
    return requests.isEmpty() ? QByteArray() : requests.last().header("Cookie");
}

NavigationController* WebFixture::showStack(bool systemBarHidden) {
    Window* window = makeWindow();
    auto* stack = new NavigationController(new RootViewController());
    stack->setNavigationBarHidden(systemBarHidden);
    window->setRootViewController(stack);
    return stack;
}

void WebFixture::pushScreen(NavigationController* stack, ViewController* screen) {
    stack->pushViewController(screen, true);
    // Lets the pushed screen take effect before the test goes on.
    ui::processEvents();
}

bool WebFixture::waitForPage(WebView* webView, const QString& path) {
    // A null view fails at once. Otherwise the check is polled for up to 15000 ms, and it holds
    // only once the engine view exists, shows `path` and is no longer loading.
    return webView && ui::waitUntil(
                          [&] {
                              QWebEngineView* engine = engineViews::viewOf(webView);
                              return engine && engine->url().path() == path &&
                                     !engine->page()->isLoading();
                          },
                          15000);
}

void WebFixture::clickLink(WebView* webView, const QString& id) {
    // The script runs asynchronously, so the click may not have happened when this returns;
    // callers wait on its effects.
    engineViews::pageOf(webView)->runJavaScript("document.getElementById('" + id + "').click()");
}

QString WebFixture::barTitle(RootViewController* screen) {
    return screen->customNavBar() ? screen->customNavBar()->titleLabel()->text() : QString();
}

bool WebFixture::leastCachingStored() {
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const char* key : {"WebKitCacheModelPreferenceKey", "WebKitDiskImageCacheEnabled",
                            "WebKitOfflineWebApplicationCacheEnable"})
        if (defaults.stringForKey(key) != "0") return false;
    return true;
}
