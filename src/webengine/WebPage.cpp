/*
 * Without a filter every navigation goes on; with one, the filter's answer decides.
 */
#include "webengine/WebPage.h"

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return !filter_ || filter_(url, isMainFrame);
}
