#pragma once
#include <QColor>
#include <QUrl>
#include <memory>

#include "shell/WebEngineHost.h"

class WebViewDelegate;

// The app's web view. It opens http and https addresses only (anything else loads nothing),
// asks its delegate before every load of a web address and tells it when a load has
// finished. All web views share one off-the-record profile that keeps its cookies in memory
// and caches no responses. The first web view loads the web engine; when the engine cannot
// be loaded the view shows a plain message and loads nothing.
class WebView : public WebEngineHost {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    WebViewDelegate* delegate() const { return delegate_; }
    // Not owned; the screen that shows the view clears it when it lets the view go.
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

    // Loads `url` when it is a web address; anything else loads nothing.
    void loadRequest(const QUrl& url);
    void loadHTMLString(const QString& html);
    void stopLoading();
    // The colour behind the page's content.
    void setPageBackgroundColor(const QColor& color);
    // For a screen that no longer shows: forgets the delegate, stops loading, replaces the
    // page with an empty document and hides.
    void takeDownPage();
    // The "document.title" of the document shown now; empty when it has none.
    QString documentTitle() const { return *documentTitle_; }

    // Whether `url` is an absolute http or https address.
    static bool isWebAddress(const QUrl& url);
    // The address a text names: percent-escapes are kept, no scheme is guessed.
    static QUrl urlFromString(const QString& text);
    // Deletes every cookie of the app's web views (none exist before the engine is loaded,
    // so this never loads it).
    static void deleteAllCookies();
    // Stores the web view preferences of the least caching (cache model 0, no disk image
    // cache, no offline application cache) in the user defaults.
    static void storeLeastCaching();

private:
    bool acceptNavigation(const QUrl& url, bool isMainFrame);
    void readDocumentTitle();

    WebViewDelegate* delegate_ = nullptr;
    bool ownHtmlPending_ = false;
    // Shared with pending script callbacks, which may outlive the view.
    std::shared_ptr<QString> documentTitle_ = std::make_shared<QString>();
};
