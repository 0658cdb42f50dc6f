#pragma once
#include <QUrl>

class WebView;

// What a web view asks and tells the screen that shows it.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Whether the load of `url` may go on; asked before every load of a web address.
    virtual bool shouldStartLoadWithRequest(WebView* webView, const QUrl& url) = 0;
    // A load has finished.
    virtual void webViewDidFinishLoad(WebView* webView) = 0;
};
