#pragma once
#include <QWebEngineView>

#include "shell/WebEngineSurface.h"

class QWebEngineProfile;
class WebPage;

// A page of the web engine in its own view, driven through the app's interface.
class EngineSurface : public QWebEngineView, public WebEngineSurface {
    Q_OBJECT
public:
    // Shows a page of `profile`; an owned profile is deleted after the page.
    enum class Profile { Shared, Owned };
    EngineSurface(QWebEngineProfile* profile, Profile ownership, QWidget* parent);
    ~EngineSurface() override;

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override;
    void setHtml(const QString& html) override;
    void stop() override;
    void setBackgroundColor(const QColor& color) override;
    void runJavaScript(const QString& script,
                       std::function<void(const QVariant& result)> done) override;
    void setNavigationFilter(NavigationFilter filter) override;
    void setLoadFinishedHandler(std::function<void(bool ok)> handler) override;
    void setTitleChangedHandler(std::function<void()> handler) override;

private:
    WebPage* page_;
    QWebEngineProfile* ownedProfile_ = nullptr;
    std::function<void(bool ok)> loadFinished_;
    std::function<void()> titleChanged_;
};
