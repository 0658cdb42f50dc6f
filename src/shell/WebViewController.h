#pragma once
#include <QPointer>

#include "shell/RootViewController.h"

class WebView;

// A web page titled "Tavik" for an address given as text. It keeps its title, and leaves
// the app's cookies alone.
class WebViewController : public RootViewController {
    Q_OBJECT
public:
    // Builds the screen at once and loads the page; a text that names no web address
    // loads nothing.
    explicit WebViewController(const QString& urlString, QObject* parent = nullptr);

    void viewDidLoad() override;
    // The page, which the screen's view owns.
    WebView* webView() const { return webView_; }

private:
    QPointer<WebView> webView_;
};
