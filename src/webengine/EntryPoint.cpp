// The one symbol the app looks up in this library (WebEngineFactory::kEntryPoint).
#include "webengine/EngineFactory.h"

extern "C" Q_DECL_EXPORT WebEngineFactory* vantiroWebEngineFactory() {
    static EngineFactory factory;
    return &factory;
}
