#pragma once
#include <QByteArray>
#include <QImage>

// Encodes a picture as JPEG no longer than a limit where it can: quality 0.9 first, then
// 0.1 lower each time while the data is too long, down to 0.1 (nine encodings at most).
// The last encoding is kept even when it is still too long.
class JpegCompressor {
public:
    struct Result {
        QByteArray data;  // empty for a picture that cannot be encoded
        int quality = 0;  // in percent, of the kept encoding
        int encodings = 0;
    };

    static Result compress(const QImage& image, qint64 maxFileSize);
    // One encoding at `quality` percent.
    static QByteArray encode(const QImage& image, int quality);

    static constexpr int kFirstQuality = 90;
    static constexpr int kLastQuality = 10;
    static constexpr int kStep = 10;
};
