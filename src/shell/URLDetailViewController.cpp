/*
 * Shows one address in a WebView under the app's own bar and acts as that view's delegate. Each
 * load the view asks about goes through isRefused; a refused load is cancelled and the stack pops
 * to its root once the callback has returned. A finished load calls WebView::storeLeastCaching,
 * and leaving the screen takes the page down and clears the cookies.
 */
#include "shell/URLDetailViewController.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "services/ColorHex.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"
#include "shell/WebView.h"

namespace {
// The addresses this screen never opens, in lower case.
bool isRefused(const QUrl& url) {
    // The match is exact on the lower-cased, fully encoded form, so the same page with an extra
    // query or fragment is not refused.
    const QString address = url.toString(QUrl::FullyEncoded).toLower();
    const QString web = Settings::webBaseUrl();
    return address == (web + "invite/download").toLower() ||
           address == (web + "index.html?id=test").toLower();
}
}  // namespace

URLDetailViewController::URLDetailViewController(QObject* parent) : RootViewController(parent) {}

void URLDetailViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("Tavik");
    webView_ = new WebView(view());
    webView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                          Screen::height() - look::kNavigationBarHeight);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("Tavik");
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    // Only the colour-egg page gets the coloured page background and an explicit show of the bar.
    if (isColorEgg_) {
        webView_->setPageBackgroundColor(colorHex::colorWithHexString("#fe515f"));
        customNavBar()->show();
    }
    webView_->setDelegate(this);
    webView_->show();
    webView_->loadRequest(targetURL_);
}

bool URLDetailViewController::shouldStartLoadWithRequest(WebView*, const QUrl& url) {
    if (!isRefused(url)) return true;
    // Leave once the engine is done asking; the screen goes with the pop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popToRootViewController(true);
        },
        Qt::QueuedConnection);
    // False cancels this load; the pop runs later, from the event queue.
    return false;
}

void URLDetailViewController::webViewDidFinishLoad(WebView*) {
    WebView::storeLeastCaching();
}

void URLDetailViewController::viewDidDisappear(bool animated) {
    RootViewController::viewDidDisappear(animated);
    if (webView_) webView_->takeDownPage();
    WebView::deleteAllCookies();
}
