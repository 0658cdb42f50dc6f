#include "services/AppImages.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPixmapCache>
#include <QThreadPool>
#include <optional>

#include "platform/RawPicture.h"

// The pictures drawn at build time (the guide's and the launch screen's) come in an object of
// their own that no code refers to, and a static link leaves such an object out. Asking for
// them by name here ties them to every program that shows the app's pictures, whatever kind
// of library this one is. Registering them twice (a shared library's loader has done it once
// already) changes nothing. Outside any namespace, as the resource's own functions are.
static void registerDrawnPictures() {
    Q_INIT_RESOURCE(raster_assets);
}

namespace {
// Pictures decoded ahead by `prepare`, by path, until imageNamed takes them.
struct Prepared {
    QMutex mutex;
    QHash<QString, QImage> images;
};
Prepared& prepared() {
    static Prepared value;
    return value;
}

QImage decoded(const QString& path) {
    // Full-screen pictures of the first screens are kept as raw pixels (no decoder to load).
    if (path.endsWith(QLatin1Char('.') + RawPicture::kSuffix)) return RawPicture::read(path);
    return QImageReader(path).read();
}

std::optional<QImage> takePrepared(const QString& path) {
    Prepared& store = prepared();
    const QMutexLocker lock(&store.mutex);
    const auto found = store.images.constFind(path);
    if (found == store.images.constEnd()) return std::nullopt;
    QImage image = *found;
    store.images.erase(found);
    return image;
}

// The path of the picture named, looked up once on the GUI thread: looking a name up among
// the resources takes up to five tries, and a list asks for the same few pictures for every
// row it shows.
const QString& knownPath(const QString& name) {
    static QHash<QString, QString> paths;
    auto known = paths.constFind(name);
    if (known == paths.constEnd()) known = paths.insert(name, AppImages::pathOf(name));
    return *known;
}
}  // namespace

namespace AppImages {
QString pathOf(const QString& name) {
    static const bool registered = (registerDrawnPictures(), true);
    Q_UNUSED(registered);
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
    // Pictures are made on the GUI thread alone.
    const QString& path = knownPath(name);
    if (path.isEmpty()) return QPixmap();
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    // The same pixels as loading the file here: QPixmap::load reads it with an image reader
    // and makes the pixmap of that image. The image is nobody else's, so the pixmap takes its
    // pixels over instead of copying them into memory of its own.
    std::optional<QImage> ready = takePrepared(path);
    pixmap = QPixmap::fromImage(ready ? std::move(*ready) : decoded(path));
    if (!pixmap.isNull()) QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QImage imageNamed(const QString& name, const QSize& pixels) {
    const QString path = pathOf(name);
    if (path.isEmpty() || pixels.isEmpty()) return QImage();
    if (path.endsWith(QLatin1Char('.') + RawPicture::kSuffix))
        return RawPicture::read(path).scaled(pixels, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
    QImageReader reader(path);
    reader.setScaledSize(pixels);
    return reader.read();
}

void prepare(const QStringList& names) {
    // A picture already made needs no decoding: imageNamed gives the one it made.
    QStringList paths;
    QPixmap made;
    for (const QString& name : names) {
        const QString& path = knownPath(name);
        if (!path.isEmpty() && !QPixmapCache::find(path, &made)) paths.append(path);
    }
    if (paths.isEmpty()) return;
    QThreadPool::globalInstance()->start([paths] {
        for (const QString& path : paths) {
            const QImage image = decoded(path);
            if (image.isNull()) continue;
            Prepared& store = prepared();
            const QMutexLocker lock(&store.mutex);
            store.images.insert(path, image);
        }
    });
}
}  // namespace AppImages
