/*
 * Shows one address in a WebView, acts as its delegate and titles the bar from the page.
 * viewDidLoad picks the layout from whether the stack's system bar is hidden. viewDidDisappear
 * deletes the view and clears the cookies, so webView() returns null afterwards.
 */
#include "shell/URLViewController.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"
#include "shell/WebView.h"

URLViewController::URLViewController(QObject* parent) : RootViewController(parent) {}

void URLViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    const int width = Screen::width();
    const int height = Screen::height();
    webView_ = new WebView(view());
    NavigationController* navigation = navigationController();
    // With the system bar hidden, the screen adds its own bar and back button; otherwise it has no
    // custom bar, and the web view starts at the top, shortened by the bar height.
    if (navigation && navigation->isNavigationBarHidden()) {
        webView_->setGeometry(0, look::kNavigationBarHeight, width,
                              height - look::kNavigationBarHeight);
        creatCustomNaviBar();
        customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
            if (navigationController()) navigationController()->popViewController(true);
        }));
    } else {
        webView_->setGeometry(0, 0, width, height - look::kNavigationBarHeight);
    }
    webView_->setDelegate(this);
    webView_->show();
    webView_->loadRequest(targetURL_);
}

bool URLViewController::shouldStartLoadWithRequest(WebView* webView, const QUrl&) {
    // This runs before the new load starts, so the title is the one of the page being left.
    QString title = webView->documentTitle();
    if (title.isEmpty()) title = titleStr_.isEmpty() ? QStringLiteral("Tavik") : titleStr_;
    if (customNavBar()) customNavBar()->titleLabel()->setText(title);
    return true;
}

void URLViewController::webViewDidFinishLoad(WebView*) {
    WebView::storeLeastCaching();
}

void URLViewController::viewDidDisappear(bool animated) {
    RootViewController::viewDidDisappear(animated);
    if (webView_) {
        webView_->takeDownPage();
        webView_->deleteLater();
        webView_ = nullptr;
    }
    WebView::deleteAllCookies();
}
