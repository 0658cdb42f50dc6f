#include "services/AppImages.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmapCache>

#include "platform/RawPicture.h"

namespace AppImages {
QString pathOf(const QString& name) {
    if (name.isEmpty()) return QString();
    QString direct = ":/" + name;
    if (QFileInfo(direct).isFile()) return direct;
    const QString base = QFileInfo(name).completeBaseName();
    for (const char* extension : {"svg", "png", "jpg", RawPicture::kSuffix}) {
        QString candidate = ":/" + base + "." + extension;
        if (QFile::exists(candidate)) return candidate;
    }
    return QString();
}

QPixmap imageNamed(const QString& name) {
    const QString path = pathOf(name);
    if (path.isEmpty()) return QPixmap();
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    // Full-screen pictures of the first screens are kept as raw pixels (no decoder to load).
    if (path.endsWith(QLatin1Char('.') + RawPicture::kSuffix))
        pixmap = QPixmap::fromImage(RawPicture::read(path));
    else
        pixmap.load(path);
    if (!pixmap.isNull()) QPixmapCache::insert(path, pixmap);
    return pixmap;
}
}  // namespace AppImages
