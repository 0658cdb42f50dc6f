/*
 * Wraps a QWebEngineView around a WebPage and forwards each call of the app's interface to the
 * view or the page. The constructor makes the page, keeps the profile only when it is Owned, and
 * relays the page's title and load signals to handlers that may be unset. The destructor first
 * cuts those connections and the page's navigation filter; with an owned profile it then detaches
 * and deletes the page before deleting the profile.
 */
#include "webengine/EngineSurface.h"

#include <QWebEngineProfile>

#include "webengine/WebPage.h"

EngineSurface::EngineSurface(QWebEngineProfile* profile, Profile ownership, QWidget* parent)
    : QWebEngineView(parent), page_(new WebPage(profile, this)) {
    // A Shared profile is never stored, so the destructor never deletes it.
    if (ownership == Profile::Owned) ownedProfile_ = profile;
    QWebEngineView::setPage(page_);
    // The handler is looked up at each signal, so one set later still takes effect, and with none
    // set the signal is dropped.
    connect(page_, &QWebEnginePage::titleChanged, this, [this] {
        if (titleChanged_) titleChanged_();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (loadFinished_) loadFinished_(ok);
    });
}

EngineSurface::~EngineSurface() {
    // The handlers belong to the owner, which may already be going.
    disconnect(page_, nullptr, this, nullptr);
    page_->setNavigationFilter(nullptr);
    if (ownedProfile_) {
        // The page goes before its profile.
        QWebEngineView::setPage(nullptr);
        // The page is also a child of this view; deleting it here takes it off the view's children
        // before its profile goes.
        delete page_;
        delete ownedProfile_;
    }
}

void EngineSurface::load(const QUrl& url) {
    QWebEngineView::load(url);
}

void EngineSurface::setHtml(const QString& html) {
    QWebEngineView::setHtml(html);
}

void EngineSurface::stop() {
    QWebEngineView::stop();
}

void EngineSurface::setBackgroundColor(const QColor& color) {
    page_->setBackgroundColor(color);
}

void EngineSurface::runJavaScript(const QString& script,
                                  std::function<void(const QVariant& result)> done) {
    // A null `done` is accepted: the result is then dropped.
    page_->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
        if (done) done(result);
    });
}

void EngineSurface::setNavigationFilter(NavigationFilter filter) {
    page_->setNavigationFilter(std::move(filter));
}

void EngineSurface::setLoadFinishedHandler(std::function<void(bool ok)> handler) {
    loadFinished_ = std::move(handler);
}

void EngineSurface::setTitleChangedHandler(std::function<void()> handler) {
    titleChanged_ = std::move(handler);
}
