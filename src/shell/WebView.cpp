#include "shell/WebView.h"

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "shell/WebPage.h"
#include "shell/WebViewDelegate.h"

namespace {
// The profile of every web view: off the record, so nothing reaches the disk, and without
// an HTTP cache, so no response is ever kept. (Clearing a memory cache on this engine
// stalls the loads that follow it, so there is none to clear.)
QWebEngineProfile* sharedProfile() {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (profile->httpCacheType() != QWebEngineProfile::NoCache)
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
    return profile;
}
}  // namespace

WebView::WebView(QWidget* parent)
    : QWebEngineView(parent), page_(new WebPage(sharedProfile(), this)) {
    page_->setNavigationFilter(
        [this](const QUrl& url, bool isMainFrame) { return acceptNavigation(url, isMainFrame); });
    setPage(page_);
    connect(page_, &QWebEnginePage::titleChanged, this, &WebView::readDocumentTitle);
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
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
    if (isWebAddress(url)) load(url);
}

void WebView::loadHTMLString(const QString& html) {
    ownHtmlPending_ = true;
    setHtml(html);
}

void WebView::takeDownPage() {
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
        ownHtmlPending_ = false;
        return true;
    }
    return false;
}

void WebView::readDocumentTitle() {
    auto title = documentTitle_;
    page_->runJavaScript("document.title",
                         [title](const QVariant& result) { *title = result.toString(); });
}

void WebView::deleteAllCookies() {
    sharedProfile()->cookieStore()->deleteAllCookies();
}

void WebView::storeLeastCaching() {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const char* key :
         {StoredKey::kWebKitCacheModelPreferenceKey, StoredKey::kWebKitDiskImageCacheEnabled,
          StoredKey::kWebKitOfflineWebApplicationCacheEnable})
        defaults.setObject(0, QString::fromLatin1(key));
    defaults.synchronize();
}
