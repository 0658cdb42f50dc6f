/*
 * The constructor places the web view below the navigation bar's height, filling the rest of the
 * screen, and starts loading at once. viewDidLoad later adds the custom bar with a back button
 * that pops this screen.
 */
#include "shell/WebViewController.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"
#include "shell/WebView.h"

WebViewController::WebViewController(const QString& urlString, QObject* parent)
    : RootViewController(parent) {
    webView_ = new WebView(view());
    webView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                          Screen::height() - look::kNavigationBarHeight);
    webView_->show();
    // urlFromString only trims, and loadRequest drops anything but http or https, so an address
    // with no scheme loads nothing.
    webView_->loadRequest(WebView::urlFromString(urlString));
    setTitle("Tavik");
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    view()->setPalette(pal);
}

void WebViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->titleLabel()->setText("Tavik");
}
