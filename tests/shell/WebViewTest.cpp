/*
 * These tests drive a shown WebView through RecordingWebDelegate, which notes every address it is
 * asked about and counts each finished load. They check which addresses reach the delegate and the
 * back end, that refused loads never go out, that no cached answer is reused, and that cookies can
 * be deleted. loadAndWait waits for the finish count to rise past the count seen before its own
 * load.
 */
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include "shell/WebFixture.h"
#include "shell/WebView.h"
#include "shell/WebViewDelegate.h"
#include "support/EngineViews.h"

namespace {
struct RecordingWebDelegate : WebViewDelegate {
    QList<QUrl> asked;
    int finished = 0;
    // Tests set this to false to refuse the next loads they are asked about.
    bool allow = true;
    bool shouldStartLoadWithRequest(WebView*, const QUrl& url) override {
        asked.append(url);
        return allow;
    }
    void webViewDidFinishLoad(WebView*) override { ++finished; }
};

class WebViewTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        view = std::make_unique<WebView>();
        view->resize(375, 603);
        view->show();
        view->setDelegate(&delegate);
    }
    void TearDown() override {
        // Destroys the view before the fixture's own teardown, and before the delegate it points
        // to.
        view.reset();
        WebFixture::TearDown();
    }
    // Loads `path` of the back end and waits until the view has shown it.
    bool loadAndWait(const QString& path) {
        // Taking the count first means a finish from an earlier load cannot satisfy this wait.
        const int before = delegate.finished;
        view->loadRequest(QUrl(pageUrl(path)));
        return ui::waitUntil([&] { return delegate.finished > before; }, 15000);
    }

    RecordingWebDelegate delegate;
    std::unique_ptr<WebView> view;
};

TEST_F(WebViewTest, LoadsAWebPageAsksFirstAndReadsItsTitle) {
    servePage("/page.html", "第一页");
    ASSERT_TRUE(loadAndWait("/page.html"));
    EXPECT_EQ(requestCount("/page.html"), 1);
    // Exactly one ask shows that the delegate was consulted once, before the only load.
    EXPECT_EQ(delegate.asked, QList<QUrl>{QUrl(pageUrl("/page.html"))});
    EXPECT_TRUE(ui::waitUntil([&] { return view->documentTitle() == "第一页"; }));
}

TEST_F(WebViewTest, APageWithoutTitleHasAnEmptyDocumentTitle) {
    servePage("/titled.html", "有标题", "<a id='next' href='/untitled.html'>next</a>");
    servePage("/untitled.html", "");
    ASSERT_TRUE(loadAndWait("/titled.html"));
    ASSERT_TRUE(ui::waitUntil([&] { return view->documentTitle() == "有标题"; }));
    clickLink(view.get(), "next");
    // The second finish belongs to the page without a title.
    ASSERT_TRUE(ui::waitUntil([&] { return delegate.finished == 2; }, 15000));
    // The engine's own title falls back to the address; the document's stays empty.
    EXPECT_TRUE(ui::waitUntil([&] { return view->documentTitle().isEmpty(); }));
}

TEST_F(WebViewTest, AddressesOtherThanHttpAndHttpsLoadNothing) {
    const QStringList refused = {"ftp://127.0.0.1/page.html",
                                 "file:///etc/hostname",
                                 "javascript:alert(1)",
                                 "data:text/html,<b>hi</b>",
                                 "weixin://dl/chat",
                                 "page.html",
                                 "http://",
                                 ""};
    servePage("/page.html", "ok");
    // None of these reaches the delegate or the engine, which the following checks show through
    // the asks and counts.
    for (const QString& address : refused) view->loadRequest(QUrl(address));
    // The next web address is the first thing the view loads.
    ASSERT_TRUE(loadAndWait("/page.html"));
    EXPECT_EQ(delegate.asked, QList<QUrl>{QUrl(pageUrl("/page.html"))});
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(requestCount("/page.html"), 1);
}

TEST_F(WebViewTest, LinksToOtherSchemesAreNotFollowed) {
    servePage("/page.html", "ok",
              "<a id='mail' href='mailto:a@b.c'>mail</a><a id='web' href='/next.html'>web</a>");
    servePage("/next.html", "next");
    ASSERT_TRUE(loadAndWait("/page.html"));
    clickLink(view.get(), "mail");
    // The mailto link is never asked about, so the two asks are the first page and /next.html.
    clickLink(view.get(), "web");
    ASSERT_TRUE(ui::waitUntil([&] { return delegate.finished == 2; }, 15000));
    EXPECT_EQ(delegate.asked.size(), 2);
    EXPECT_EQ(delegate.asked.last(), QUrl(pageUrl("/next.html")));
    EXPECT_EQ(engineViews::viewOf(view.get())->url(), QUrl(pageUrl("/next.html")));
}

TEST_F(WebViewTest, ALoadTheDelegateRefusesNeverReachesTheServer) {
    servePage("/page.html", "ok", "<a id='web' href='/next.html'>web</a>");
    servePage("/next.html", "next");
    ASSERT_TRUE(loadAndWait("/page.html"));
    delegate.allow = false;
    clickLink(view.get(), "web");
    // Waits for the ask, not for a finish, because a refused load never finishes.
    ASSERT_TRUE(ui::waitUntil([&] { return delegate.asked.size() == 2; }));
    delegate.allow = true;
    // A load allowed afterwards still goes through, and the refused one never did.
    ASSERT_TRUE(loadAndWait("/page.html"));
    EXPECT_EQ(requestCount("/next.html"), 0);
}

TEST_F(WebViewTest, KeepsNoCachedResponseAndDeletesCookiesOnRequest) {
    // The answer sets a cookie and allows an hour of caching, which the view must not use.
    servePage("/page.html", "ok", QString(),
              {{"Set-Cookie", "sid=abc; Path=/"}, {"Cache-Control", "max-age=3600"}});
    ASSERT_TRUE(loadAndWait("/page.html"));
    ASSERT_TRUE(loadAndWait("/page.html"));
    // Asked again although the answer allowed caching, with the cookie it set.
    ASSERT_EQ(requestCount("/page.html"), 2);
    EXPECT_EQ(lastCookie("/page.html"), "sid=abc");

    int removed = 0;
    // Tied to the view, the connection ends when the view is destroyed, before `removed` goes out
    // of scope.
    QObject::connect(QWebEngineProfile::defaultProfile()->cookieStore(),
                     &QWebEngineCookieStore::cookieRemoved, view.get(), [&] { ++removed; });
    WebView::deleteAllCookies();
    // Cookie deletion is asynchronous, so the test waits for a removal signal before loading
    // again.
    ASSERT_TRUE(ui::waitUntil([&] { return removed > 0; }));
    ASSERT_TRUE(loadAndWait("/page.html"));
    // With the cookie gone, the next request carries no Cookie header.
    EXPECT_EQ(lastCookie("/page.html"), QByteArray());
}
}  // namespace
