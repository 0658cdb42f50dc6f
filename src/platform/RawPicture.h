#pragma once
#include <QImage>
#include <QString>

// A picture kept as the pixels it has in memory: a 20-byte header ("VPX1", then width,
// height, bytes per line and QImage format, little-endian 32-bit) and the rows as they are.
// It is read without an image decoder or the image plugins, so a picture the first frame
// shows costs no more than copying it; a compiled-in file that the resource compiler left
// uncompressed is read where it lies, one that it compressed is unpacked in one go.
namespace RawPicture {
inline constexpr const char* kSuffix = "pixels";
// The picture in `path` (a file or a ":/" resource); null when it is missing or malformed.
QImage read(const QString& path);
// Writes `picture` (32 bits a pixel: RGB32 or premultiplied ARGB32) to `path`.
bool write(const QImage& picture, const QString& path);
}  // namespace RawPicture
