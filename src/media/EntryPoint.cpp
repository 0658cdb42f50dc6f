// The one symbol the app looks up in this library (MediaEngineFactory::kEntryPoint).
#include "media/EngineFactory.h"

extern "C" Q_DECL_EXPORT MediaEngineFactory* vantiroMediaEngineFactory() {
    static EngineFactory factory;
    return &factory;
}
