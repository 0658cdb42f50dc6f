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

QImage readFilling(const QString& path, const QSize& size) {
    QImageReader reader;
    if (size.isEmpty() || !openReader(reader, path)) return QImage();
    const QSize full = reader.size();
    // The reader cuts and scales the stored picture before it turns it.
    const QSize stored = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                             ? size.transposed()
                             : size;
    QSize part = stored.scaled(full, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QPoint corner((full.width() - part.width()) / 2, (full.height() - part.height()) / 2);
    // JPEG decodes an eighth of the picture's size fastest, which takes a part on whole 8 x 8
    // blocks; on a picture this much larger than the result that moves the cut by less than
    // a pixel of the result.
    constexpr int kBlock = 8;
    if (part.width() >= kBlock * stored.width() && part.height() >= kBlock * stored.height()) {
        part = QSize(part.width() / kBlock * kBlock, part.height() / kBlock * kBlock);
        corner = QPoint(corner.x() / kBlock * kBlock, corner.y() / kBlock * kBlock);
    }
    reader.setClipRect(QRect(corner, part));
    reader.setScaledSize(stored);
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
