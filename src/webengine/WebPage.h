#pragma once
#include <QWebEnginePage>
#include <functional>

// A web page that asks its owner before it follows any navigation.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // Answers whether a navigation to `url` may go on.
    using NavigationFilter = std::function<bool(const QUrl& url, bool isMainFrame)>;

    WebPage(QWebEngineProfile* profile, QObject* parent);
    void setNavigationFilter(NavigationFilter filter) { filter_ = std::move(filter); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    NavigationFilter filter_;
};
