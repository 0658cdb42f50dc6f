#pragma once
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

// One page of the web engine as the app's views drive it. The engine lives in a library
// loaded at run time (see WebEngine), so this interface is all the app knows of it: it
// stays free of anything that library would have to link back.
class WebEngineSurface {
public:
    // Answers whether a navigation to `url` may go on.
    using NavigationFilter = std::function<bool(const QUrl& url, bool isMainFrame)>;

    virtual ~WebEngineSurface() = default;

    // The widget that shows the page; deleting it deletes the surface.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html) = 0;
    virtual void stop() = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    // Runs `script` in the page; `done` gets its result later, possibly after the surface
    // has gone, so it must not refer to the surface's owner without guarding it.
    virtual void runJavaScript(const QString& script,
                               std::function<void(const QVariant& result)> done) = 0;
    // Asked before every navigation; without a filter every navigation goes on.
    virtual void setNavigationFilter(NavigationFilter filter) = 0;
    virtual void setLoadFinishedHandler(std::function<void(bool ok)> handler) = 0;
    virtual void setTitleChangedHandler(std::function<void()> handler) = 0;
};
