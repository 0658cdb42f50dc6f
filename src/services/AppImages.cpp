#include "services/AppImages.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmapCache>

namespace AppImages {
QString pathOf(const QString& name) {
    if (name.isEmpty()) return QString();
    QString direct = ":/" + name;
    if (QFileInfo(direct).isFile()) return direct;
    const QString base = QFileInfo(name).completeBaseName();
    for (const char* extension : {".svg", ".png", ".jpg"}) {
        QString candidate = ":/" + base + extension;
        if (QFile::exists(candidate)) return candidate;
    }
    return QString();
}

QPixmap imageNamed(const QString& name) {
    const QString path = pathOf(name);
    if (path.isEmpty()) return QPixmap();
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    if (pixmap.load(path)) QPixmapCache::insert(path, pixmap);
    return pixmap;
}
}  // namespace AppImages
