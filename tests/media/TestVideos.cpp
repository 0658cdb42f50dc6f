/*
 * Builds a small AVI file in memory from RIFF chunks and writes it to the given path. One
 * solid-colour image is encoded to JPEG once, and those bytes are repeated as every frame. The
 * frames sit behind an avih main header and a single video stream header pair, and an idx1 index
 * marks each frame as a key frame. All multi-byte fields are little-endian, and odd chunk bodies
 * get a pad byte.
 */
#include "media/TestVideos.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

namespace {
constexpr quint32 kFramesPerSecond = 10;
constexpr quint32 kKeyFrame = 0x10;
constexpr quint32 kHasIndex = 0x10;

void putU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}
void putU16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray out(id, 4);
    putU32(out, quint32(body.size()));
    out.append(body);
    // RIFF keeps chunks on even offsets, and the pad byte is not counted in the stored size: a
    // 5-byte body takes 8 + 5 + 1 = 14 bytes.
    if (body.size() % 2) out.append('\0');
    return out;
}
QByteArray list(const char* type, const QByteArray& body) {
    return chunk("LIST", QByteArray(type, 4) + body);
}
}  // namespace

namespace testVideos {
bool writeMotionJpeg(const QString& path, const QSize& size, const QColor& colour, int frames) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPG", 95)) return false;
    const auto width = quint32(size.width()), height = quint32(size.height());

    QByteArray avih;
    // The main header fields, in order: 100000 microseconds per frame at 10 fps, the byte rate,
    // the padding, the flags, the total frames, the initial frames, one stream, the buffer size,
    // width and height, and four reserved words.
    for (quint32 value :
         {1000000 / kFramesPerSecond, quint32(jpeg.size()) * kFramesPerSecond, 0u, kHasIndex,
          quint32(frames), 0u, 1u, quint32(jpeg.size()), width, height, 0u, 0u, 0u, 0u})
        putU32(avih, value);
    QByteArray strh("vidsMJPG");
    for (quint32 value : {0u, 0u, 0u, 1u, kFramesPerSecond, 0u, quint32(frames),
                          quint32(jpeg.size()), 0xFFFFFFFFu, 0u})
        putU32(strh, value);
    for (quint16 value : {quint16(0), quint16(0), quint16(width), quint16(height)})
        putU16(strh, value);
    QByteArray strf;
    putU32(strf, 40);
    putU32(strf, width);
    putU32(strf, height);
    putU16(strf, 1);
    putU16(strf, 24);
    strf.append("MJPG");
    // The bitmap header is 40 bytes, declared as 24-bit MJPG, so its image size is width × height
    // × 3.
    for (quint32 value : {width * height * 3, 0u, 0u, 0u, 0u}) putU32(strf, value);

    QByteArray movi, index;
    for (int frame = 0; frame < frames; ++frame) {
        // Offsets count from the "movi" type of the list.
        QByteArray entry("00dc");
        putU32(entry, kKeyFrame);
        // Each entry points at its frame's chunk header. Frame 0 is at 4, and frame 1 is at 4 + 8
        // + the padded JPEG size.
        putU32(entry, quint32(4 + movi.size()));
        putU32(entry, quint32(jpeg.size()));
        index.append(entry);
        movi.append(chunk("00dc", jpeg));
    }
    const QByteArray hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    const QByteArray riff =
        chunk("RIFF", "AVI " + hdrl + list("movi", movi) + chunk("idx1", index));

    QFile file(path);
    // Returns false if the file can't be opened or is written short, just as it does when JPEG
    // encoding fails.
    return file.open(QIODevice::WriteOnly) && file.write(riff) == riff.size();
}
}  // namespace testVideos
