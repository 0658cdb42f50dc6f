#include "shell/PushLinkViewController.h"

#include <QLabel>

#include "platform/Screen.h"
#include "shell/CustomNaviBar.h"
#include "shell/WebView.h"

PushLinkViewController::PushLinkViewController(QObject* parent) : URLViewController(parent) {}

void PushLinkViewController::viewDidLoad() {
    URLViewController::viewDidLoad();
    // Presented without a navigation stack: the bar is this screen's own, with a close button.
    delete customNavBar();
    creatCustomNaviBar();
    const QPointer<PushLinkViewController> self(this);
    customNavBar()->creatCloseButtonWithBlock([self] {
        if (!self) return;
        if (const auto callBack = self->closeCallBack_) callBack();
        if (self) self->dismissViewController(true);
    });
    if (webView()) webView()->setGeometry(0, 64, Screen::width(), Screen::height() - 64);
}

void PushLinkViewController::reloadWithUrl(const QString& text) {
    WebView::deleteAllCookies();
    if (customNavBar()) customNavBar()->titleLabel()->setText(QString());
    if (webView()) webView()->loadRequest(WebView::urlFromString(text));
}
