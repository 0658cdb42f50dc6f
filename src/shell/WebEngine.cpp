/*
 * Every function forwards to one RuntimeModule that holds the engine's library, except
 * prepareProcess, which only sets process state. The module is built on the first call of any of
 * the other functions, and only factory() asks it for the factory.
 */
#include "shell/WebEngine.h"

#include <unistd.h>

#include <QCoreApplication>

#include "platform/LogCategories.h"
#include "platform/RuntimeModule.h"
#include "shell/WebEngineFactory.h"

namespace {
RuntimeModule& module() {
    // A function-local static, so it is built once on first use and shared by every later call.
    static RuntimeModule library(VANTIRO_WEBENGINE_FILE, "web engine", lcShell);
    return library;
}
}  // namespace

void WebEngine::prepareProcess() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

WebEngineFactory* WebEngine::factory() {
    return module().factory<WebEngineFactory>();
}

bool WebEngine::isLoaded() {
    return module().isLoaded();
}

QString WebEngine::errorString() {
    return module().errorString();
}

QString WebEngine::libraryPath() {
    return module().libraryPath();
}

void WebEngine::setLibraryPathForTesting(const QString& path) {
    module().setLibraryPath(path);
}
