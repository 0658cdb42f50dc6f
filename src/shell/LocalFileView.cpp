#include "shell/LocalFileView.h"

#include "shell/WebEngine.h"
#include "shell/WebEngineFactory.h"
#include "shell/WebEngineSurface.h"

// Hosts a file surface from the engine factory. With no factory, or no surface, the constructor
// stops after host(nullptr) and loads nothing.
LocalFileView::LocalFileView(const QUrl& file, QWidget* parent) : WebEngineHost(parent) {
    WebEngineFactory* engine = WebEngine::factory();
    host(engine ? engine->createFileSurface(file, this) : nullptr);
    if (!surface()) return;
    surface()->setBackgroundColor(Qt::white);
    if (file.isValid()) surface()->load(file);
}
