#pragma once
#include <QString>

class QWidget;

// Renders a widget to <gallery>/<name>.png for looking at (gallery: $VANTIRO_GALLERY_DIR,
// else the build folder's gallery/). Returns the file's path, empty on failure.
QString saveToGallery(QWidget* widget, const QString& name);
