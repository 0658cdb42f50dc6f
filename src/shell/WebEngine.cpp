#include "shell/WebEngine.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include "shell/WebEngineFactory.h"

Q_LOGGING_CATEGORY(lcWebEngine, "vantiro.web")

namespace {
struct Loader {
    QString path;
    bool tried = false;
    WebEngineFactory* factory = nullptr;
    QString error;
};

Loader& loader() {
    static Loader state;
    return state;
}
}  // namespace

WebEngineFactory* WebEngine::factory() {
    Loader& state = loader();
    if (state.tried) return state.factory;
    state.tried = true;
    // Never unloaded: the engine keeps threads and objects until the process ends.
    QLibrary library(libraryPath());
    auto entry = library.load() ? reinterpret_cast<WebEngineFactory::EntryPoint>(
                                      library.resolve(WebEngineFactory::kEntryPoint))
                                : nullptr;
    if (entry) state.factory = entry();
    if (!state.factory) {
        state.error =
            entry ? QStringLiteral("the library made no web engine") : library.errorString();
        qCWarning(lcWebEngine) << "web engine not available:" << state.error;
    }
    return state.factory;
}

bool WebEngine::isLoaded() {
    return loader().factory != nullptr;
}

QString WebEngine::errorString() {
    return loader().error;
}

QString WebEngine::libraryPath() {
    const Loader& state = loader();
    if (!state.path.isEmpty()) return state.path;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" VANTIRO_WEBENGINE_FILE);
}

void WebEngine::setLibraryPathForTesting(const QString& path) {
    Loader& state = loader();
    state = Loader();
    state.path = path;
}
