/*
 * Wraps one browser surface from the engine factory. The constructor hosts it and wires its
 * navigation, title and load callbacks back into this view, and every public call does nothing
 * while no surface exists. Navigation goes on for web addresses the delegate accepts, for
 * sub-frames, and for one data document after loadHTMLString.
 */
#include "shell/WebView.h"

#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "shell/WebEngine.h"
#include "shell/WebEngineFactory.h"
#include "shell/WebEngineSurface.h"
#include "shell/WebViewDelegate.h"

WebView::WebView(QWidget* parent) : WebEngineHost(parent) {
    WebEngineFactory* engine = WebEngine::factory();
    host(engine ? engine->createBrowserSurface(this) : nullptr);
    WebEngineSurface* page = surface();
    // Without a surface no handler is set, so acceptNavigation and readDocumentTitle are reached
    // only while a page exists.
    if (!page) return;
    // The surface is a child of this view and drops these handlers when it goes.
    page->setNavigationFilter(
        [this](const QUrl& url, bool isMainFrame) { return acceptNavigation(url, isMainFrame); });
    page->setTitleChangedHandler([this] { readDocumentTitle(); });
    page->setLoadFinishedHandler([this](bool ok) {
        if (ok && delegate_) delegate_->webViewDidFinishLoad(this);
    });
}

bool WebView::isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

QUrl WebView::urlFromString(const QString& text) {
    return QUrl(text.trimmed());
}

void WebView::loadRequest(const QUrl& url) {
    if (surface() && isWebAddress(url)) surface()->load(url);
}

void WebView::loadHTMLString(const QString& html) {
    if (!surface()) return;
    // Arms a one-time pass in acceptNavigation for the next main-frame navigation with the data
    // scheme.
    ownHtmlPending_ = true;
    surface()->setHtml(html);
}

void WebView::stopLoading() {
    if (surface()) surface()->stop();
}

void WebView::setPageBackgroundColor(const QColor& color) {
    if (surface()) surface()->setBackgroundColor(color);
}

void WebView::takeDownPage() {
    // The delegate is dropped first so that the load of the empty document reports nothing to the
    // screen being taken down.
    delegate_ = nullptr;
    stopLoading();
    loadHTMLString("");
    hide();
}

bool WebView::acceptNavigation(const QUrl& url, bool isMainFrame) {
    if (isWebAddress(url)) return !delegate_ || delegate_->shouldStartLoadWithRequest(this, url);
    // The page's own frames (about:blank, srcdoc) are part of the page.
    if (!isMainFrame) return true;
    // The only other top-level document is the HTML this view was given itself.
    if (ownHtmlPending_ && url.scheme() == "data") {
        // The pass is used once; a later main-frame data navigation is refused.
        ownHtmlPending_ = false;
        return true;
    }
    return false;
}

void WebView::readDocumentTitle() {
    // The callback captures only the shared string, not this, so a result that arrives after the
    // view is gone writes into memory that is still held.
    auto title = documentTitle_;
    surface()->runJavaScript("document.title",
                             [title](const QVariant& result) { *title = result.toString(); });
}

void WebView::deleteAllCookies() {
    // Checking isLoaded first means this never starts loading the library; factory() then returns
    // the engine already loaded.
    if (WebEngine::isLoaded()) WebEngine::factory()->deleteAllCookies();
}

void WebView::storeLeastCaching() {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const char* key :
         {StoredKey::kWebKitCacheModelPreferenceKey, StoredKey::kWebKitDiskImageCacheEnabled,
          StoredKey::kWebKitOfflineWebApplicationCacheEnable})
        defaults.setObject(0, QString::fromLatin1(key));
    defaults.synchronize();
}
