#pragma once
#include <QPointer>
#include <QUrl>

#include "shell/RootViewController.h"
#include "shell/WebView.h"
#include "shell/WebViewDelegate.h"

// A web page titled "Tavik" (the colour-egg page of the tab bar among others). It refuses
// the invitation download page and the test page of the service's site, going back to the
// root of its stack instead. When the screen is no longer shown it takes its page down
// and deletes every cookie of the app's web views.
class URLDetailViewController : public RootViewController, public WebViewDelegate {
    Q_OBJECT
public:
    explicit URLDetailViewController(QObject* parent = nullptr);

    QUrl targetURL() const { return targetURL_; }
    void setTargetURL(const QUrl& url) { targetURL_ = url; }
    bool isColorEgg() const { return isColorEgg_; }
    void setIsColorEgg(bool isColorEgg) { isColorEgg_ = isColorEgg; }
    WebView* webView() const { return webView_; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    bool shouldStartLoadWithRequest(WebView* webView, const QUrl& url) override;
    void webViewDidFinishLoad(WebView* webView) override;

private:
    QUrl targetURL_;
    bool isColorEgg_ = false;
    QPointer<WebView> webView_;
};
