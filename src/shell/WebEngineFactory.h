#pragma once
#include <QUrl>

class QWidget;
class WebEngineSurface;

// What the web engine's library offers the app. The library exports one C function,
// named by kEntryPoint, that returns its factory; the factory lives as long as the process.
class WebEngineFactory {
public:
    using EntryPoint = WebEngineFactory* (*)();
    static constexpr const char* kEntryPoint = "vantiroWebEngineFactory";

    virtual ~WebEngineFactory() = default;

    // A page of the shared web profile: off the record, cookies in memory, no HTTP cache.
    virtual WebEngineSurface* createBrowserSurface(QWidget* parent) = 0;
    // A page that shows the local `file` with scripts, plugins and remote content off and
    // loads nothing but that file (an empty page when `file` is empty).
    virtual WebEngineSurface* createFileSurface(const QUrl& file, QWidget* parent) = 0;
    // Deletes every cookie of the shared web profile.
    virtual void deleteAllCookies() = 0;
};
