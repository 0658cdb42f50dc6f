/*
 * read loads the whole file or resource into one buffer, checks the header against the data size,
 * and wraps the rows without copying them. write emits the header and then the image's memory as
 * it is.
 */
#include "platform/RawPicture.h"

#include <QFile>
#include <QResource>
#include <QtEndian>
#include <array>

namespace {
constexpr char kMagic[4] = {'V', 'P', 'X', '1'};
constexpr qsizetype kHeaderSize = 20;
constexpr int kMaxSide = 16384;

bool acceptedFormat(int format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

QByteArray contentsOf(const QString& path) {
    // Paths starting with ":/" go through QResource, whose uncompressedData also unpacks
    // compressed entries. Any failure gives an empty array, which read rejects by size.
    if (path.startsWith(QLatin1String(":/"))) {
        const QResource resource(path);
        return resource.isValid() ? resource.uncompressedData() : QByteArray();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Field i is the i-th little-endian 32-bit value after the 4 magic bytes: 0 width, 1 height, 2
// bytes per line, 3 format, filling bytes 4 to 19.
qint32 field(const QByteArray& data, int index) {
    return qFromLittleEndian<qint32>(data.constData() + 4 + 4 * index);
}
}  // namespace

namespace RawPicture {
QImage read(const QString& path) {
    QByteArray data = contentsOf(path);
    if (data.size() < kHeaderSize || !data.startsWith(QByteArray(kMagic, 4))) return QImage();
    const qint32 width = field(data, 0);
    const qint32 height = field(data, 1);
    const qint32 bytesPerLine = field(data, 2);
    const qint32 format = field(data, 3);
    // Example: width 100 and height 50 need bytesPerLine of at least 400 and a multiple of 4. With
    // 400, the data must be exactly 20 + 20000 bytes. The side limit keeps width * 4 within int
    // range.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        !acceptedFormat(format) || bytesPerLine < width * 4 || bytesPerLine % 4 != 0 ||
        data.size() - kHeaderSize != qsizetype(bytesPerLine) * height)
        return QImage();
    // The image reads the rows where they lie and lets the bytes go with its last copy.
    auto* kept = new QByteArray(std::move(data));
    // The pixels start right after the header. The format passed acceptedFormat, so the cast gives
    // RGB32 or premultiplied ARGB32.
    return QImage(
        reinterpret_cast<const uchar*>(kept->constData()) + kHeaderSize, width, height,
        bytesPerLine, QImage::Format(format),
        [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, kept);
}

bool write(const QImage& picture, const QString& path) {
    if (picture.isNull() || !acceptedFormat(picture.format())) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    std::array<char, kHeaderSize> header{};
    std::copy(std::begin(kMagic), std::end(kMagic), header.begin());
    const std::array<qint32, 4> fields{picture.width(), picture.height(),
                                       qint32(picture.bytesPerLine()), qint32(picture.format())};
    for (std::size_t i = 0; i < fields.size(); ++i)
        qToLittleEndian(fields[i], header.data() + 4 + 4 * i);
    // The rows go out as one block of sizeInBytes, which is bytesPerLine * height, so read's
    // exact-size check accepts what this writes.
    const auto rows = reinterpret_cast<const char*>(picture.constBits());
    const qint64 size = picture.sizeInBytes();
    return file.write(header.data(), kHeaderSize) == kHeaderSize &&
           file.write(rows, size) == size && file.flush();
}
}  // namespace RawPicture
