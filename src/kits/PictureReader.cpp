#include "kits/PictureReader.h"

#include <QFileInfo>
#include <QImageReader>

namespace {
// The reader of an acceptable picture file, or an unusable reader.
bool openReader(QImageReader& reader, const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) return false;
    reader.setFileName(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() &&
           qint64(size.width()) * size.height() <= PictureReader::kMaxPixels;
}
}  // namespace

namespace PictureReader {
bool isPicture(const QString& path) {
    QImageReader reader;
    return openReader(reader, path);
}

QImage read(const QString& path) {
    QImageReader reader;
    if (!openReader(reader, path)) return QImage();
    return reader.read();
}

QImage readScaled(const QString& path, const QSize& bounds) {
    QImageReader reader;
    if (!openReader(reader, path)) return QImage();
    reader.setScaledSize(reader.size().scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QImage readCovering(const QString& path, const QSize& size) {
    QImageReader reader;
    if (!openReader(reader, path)) return QImage();
    const QSize full = reader.size();
    // The size is asked of the picture as shown, which a quarter turn makes the stored one
    // the other way round.
    const QSize shown = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                            ? size.transposed()
                            : size;
    const QSize covering = full.scaled(shown, Qt::KeepAspectRatioByExpanding);
    if (covering.width() < full.width() && covering.height() < full.height())
        reader.setScaledSize(covering.expandedTo(QSize(1, 1)));
    return reader.read();
}
}  // namespace PictureReader
