/*
 * Replaces the inherited bar with a new one that has a close button, and fits the web view below
 * it. reloadWithUrl reuses the same web view for a new address.
 */
#include "shell/PushLinkViewController.h"

#include <QLabel>

#include "platform/Screen.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"
#include "shell/WebView.h"

PushLinkViewController::PushLinkViewController(QObject* parent) : URLViewController(parent) {}

void PushLinkViewController::viewDidLoad() {
    URLViewController::viewDidLoad();
    // Presented without a navigation stack: the bar is this screen's own, with a close button.
    delete customNavBar();
    // creatCustomNaviBar returns early while a bar is held, so this call comes after the old bar
    // is deleted.
    creatCustomNaviBar();
    const QPointer<PushLinkViewController> self(this);
    customNavBar()->creatCloseButtonWithBlock([self] {
        if (!self) return;
        // The callback is copied before it is called, so it stays alive even if it changes
        // closeCallBack_. self is checked again because the callback may destroy the screen.
        if (const auto callBack = self->closeCallBack_) callBack();
        if (self) self->dismissViewController(true);
    });
    if (webView())
        webView()->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                               Screen::height() - look::kNavigationBarHeight);
}

void PushLinkViewController::reloadWithUrl(const QString& text) {
    // Cookies from the previous page are cleared before the new request goes out.
    WebView::deleteAllCookies();
    if (customNavBar()) customNavBar()->titleLabel()->setText(QString());
    if (webView()) webView()->loadRequest(WebView::urlFromString(text));
}
