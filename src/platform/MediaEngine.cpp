#include "platform/MediaEngine.h"

#include "platform/LogCategories.h"
#include "platform/MediaBackend.h"
#include "platform/MediaEngineFactory.h"
#include "platform/RuntimeModule.h"
#include "platform/Singletons.h"

Q_LOGGING_CATEGORY(lcMedia, "vantiro.media")

namespace {
RuntimeModule& module() {
    static RuntimeModule library(VANTIRO_MEDIA_FILE, "media engine", lcMedia);
    return library;
}
// As before any sound, microphone or video: the next test loads the engine anew.
void forgetLoad() {
    module().forgetLoad();
}
}  // namespace

MediaEngineFactory* MediaEngine::factory() {
    // The back end is chosen before the library's first player, sink or device list.
    if (!module().tried()) {
        MediaBackend::choose();
        Singletons::registerReset(forgetLoad);
    }
    return module().factory<MediaEngineFactory>();
}

bool MediaEngine::isLoaded() {
    return module().isLoaded();
}

QString MediaEngine::errorString() {
    return module().errorString();
}

QString MediaEngine::libraryPath() {
    return module().libraryPath();
}

void MediaEngine::setLibraryPathForTesting(const QString& path) {
    module().setLibraryPath(path);
}
