#include "platform/MediaEngine.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include "platform/MediaBackend.h"
#include "platform/MediaEngineFactory.h"

Q_LOGGING_CATEGORY(lcMedia, "vantiro.media")

namespace {
struct Loader {
    QString path;
    bool tried = false;
    MediaEngineFactory* factory = nullptr;
    QString error;
};

Loader& loader() {
    static Loader state;
    return state;
}
}  // namespace

MediaEngineFactory* MediaEngine::factory() {
    Loader& state = loader();
    if (state.tried) return state.factory;
    state.tried = true;
    // The back end is chosen before the library's first player, sink or device list.
    MediaBackend::choose();
    // Never unloaded: the engine keeps threads and objects until the process ends.
    QLibrary library(libraryPath());
    auto entry = library.load() ? reinterpret_cast<MediaEngineFactory::EntryPoint>(
                                      library.resolve(MediaEngineFactory::kEntryPoint))
                                : nullptr;
    if (entry) state.factory = entry();
    if (!state.factory) {
        state.error =
            entry ? QStringLiteral("the library made no media engine") : library.errorString();
        qCWarning(lcMedia) << "media engine not available:" << state.error;
    }
    return state.factory;
}

bool MediaEngine::isLoaded() {
    return loader().factory != nullptr;
}

QString MediaEngine::errorString() {
    return loader().error;
}

QString MediaEngine::libraryPath() {
    const Loader& state = loader();
    if (!state.path.isEmpty()) return state.path;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" VANTIRO_MEDIA_FILE);
}

void MediaEngine::setLibraryPathForTesting(const QString& path) {
    Loader& state = loader();
    state = Loader();
    state.path = path;
}
