#pragma once
#include <QSize>
#include <QString>

class QWidget;

// Renders a widget to <gallery>/<name>.png for looking at (gallery: $VANTIRO_GALLERY_DIR,
// else the build folder's gallery/). Returns the file's path, empty on failure.
QString saveToGallery(QWidget* widget, const QString& name);

// How a shot's name tells the screen size it was laid out at: "320x480".
inline QString sizeName(const QSize& size) {
    return QString("%1x%2").arg(size.width()).arg(size.height());
}
