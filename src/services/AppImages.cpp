#include "services/AppImages.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmapCache>

namespace {
QString resourcePath(const QString& name) {
    if (name.isEmpty()) return QString();
    const QString direct = ":/" + name;
    if (QFileInfo(direct).isFile()) return direct;
    const QString base = QFileInfo(name).completeBaseName();
    for (const char* extension : {".svg", ".png", ".jpg"}) {
        const QString candidate = ":/" + base + extension;
        if (QFile::exists(candidate)) return candidate;
    }
    return QString();
}
}  // namespace

namespace AppImages {
QPixmap imageNamed(const QString& name) {
    const QString path = resourcePath(name);
    if (path.isEmpty()) return QPixmap();
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    if (pixmap.load(path)) QPixmapCache::insert(path, pixmap);
    return pixmap;
}
}  // namespace AppImages
