#pragma once
#include <QWebEnginePage>
#include <QWebEngineView>

#include "shell/WebEngineHost.h"

// The web engine's own view and page behind one of the app's web views, for the tests that
// look into the page (their programs link Qt WebEngine themselves). Null when the view
// shows no page.
namespace engineViews {
inline QWebEngineView* viewOf(const WebEngineHost* host) {
    return host ? qobject_cast<QWebEngineView*>(host->engineView()) : nullptr;
}
inline QWebEnginePage* pageOf(const WebEngineHost* host) {
    QWebEngineView* view = viewOf(host);
    return view ? view->page() : nullptr;
}
}  // namespace engineViews
