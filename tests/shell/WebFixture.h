#pragma once
#include <QByteArray>
#include <QString>

#include "support/AppTest.h"

class NavigationController;
class RootViewController;
class ViewController;
class WebView;

// Tests of the web screens: pages served by the fake back end, and a web profile without
// cookies or cached responses left by an earlier test.
class WebFixture : public AppTest {
protected:
    void SetUp() override;

    // Serves an HTML page at `path` with the given title (none when empty) and body.
    void servePage(const QString& path, const QString& title, const QString& body = QString(),
                   const QList<QPair<QByteArray, QByteArray>>& headers = {});
    QString pageUrl(const QString& path) const;
    static void pushScreen(NavigationController* stack, ViewController* screen);
    int requestCount(const QString& path) const { return backend->requests(path).size(); }
    // The Cookie header of the latest request to `path`.
    QByteArray lastCookie(const QString& path) const;

    // A shown window whose root is a navigation stack holding a plain screen; the app's
    // screens keep the system bar hidden.
    NavigationController* showStack(bool systemBarHidden = true);
    // Pushes `screen` and returns it.
    template <class T>
    T* push(NavigationController* stack, T* screen);
    // Whether `webView` has finished loading `path` of the back end.
    bool waitForPage(WebView* webView, const QString& path);
    // Clicks the element with the id in the page.
    static void clickLink(WebView* webView, const QString& id);
    // The text of the screen's orange bar title, or a null text without a bar.
    static QString barTitle(RootViewController* screen);
    // Whether the view of every key is 0, as the least caching stores them.
    static bool leastCachingStored();
};

template <class T>
T* WebFixture::push(NavigationController* stack, T* screen) {
    pushScreen(stack, screen);
    return screen;
}
