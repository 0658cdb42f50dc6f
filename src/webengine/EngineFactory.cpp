#include "webengine/EngineFactory.h"

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "webengine/EngineSurface.h"
#include "webengine/FileRequestFilter.h"

namespace {
// The profile of every web view: off the record, so nothing reaches the disk, and without
// an HTTP cache, so no response is ever kept. (Clearing a memory cache on this engine
// stalls the loads that follow it, so there is none to clear.)
QWebEngineProfile* sharedProfile() {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (profile->httpCacheType() != QWebEngineProfile::NoCache)
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
    return profile;
}
}  // namespace

WebEngineSurface* EngineFactory::createBrowserSurface(QWidget* parent) {
    return new EngineSurface(sharedProfile(), EngineSurface::Profile::Shared, parent);
}

WebEngineSurface* EngineFactory::createFileSurface(const QUrl& file, QWidget* parent) {
    // A profile of its own, kept off the record, so the filter sees only this page.
    auto* profile = new QWebEngineProfile();
    profile->setUrlRequestInterceptor(new FileRequestFilter(file, profile));
    auto* surface = new EngineSurface(profile, EngineSurface::Profile::Owned, parent);
    QWebEngineSettings* settings = surface->page()->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    return surface;
}

void EngineFactory::deleteAllCookies() {
    sharedProfile()->cookieStore()->deleteAllCookies();
}
