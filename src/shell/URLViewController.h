#pragma once
#include <QPointer>
#include <QUrl>

#include "shell/RootViewController.h"
#include "shell/WebView.h"
#include "shell/WebViewDelegate.h"

// A web page pushed on a navigation stack. Before every load the bar shows the title of the
// document shown at that moment, else `titleStr`, else "Tavik". When the screen is no
// longer shown it lets its page go and deletes every cookie of the app's web views.
class URLViewController : public RootViewController, public WebViewDelegate {
    Q_OBJECT
public:
    explicit URLViewController(QObject* parent = nullptr);

    QUrl targetURL() const { return targetURL_; }
    void setTargetURL(const QUrl& url) { targetURL_ = url; }
    QString titleStr() const { return titleStr_; }
    void setTitleStr(const QString& title) { titleStr_ = title; }
    // The page, while the screen has one.
    WebView* webView() const { return webView_; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    bool shouldStartLoadWithRequest(WebView* webView, const QUrl& url) override;
    void webViewDidFinishLoad(WebView* webView) override;

private:
    QUrl targetURL_;
    QString titleStr_;
    QPointer<WebView> webView_;
};
