#pragma once
#include <QByteArray>
#include <QImage>

// Encodes a picture as JPEG no longer than a limit where it can: the highest of the
// qualities 0.9, 0.8, ... 0.2 whose encoding fits, else 0.1, whose encoding is kept even
// when it is still too long. An encoding that grows past the limit is stopped there: only
// the fitting one (or the last) is encoded whole. The qualities are tried side by side on
// threads of their own, each stopped once a higher one has decided; the outcome is that of
// trying them in turn.
class JpegCompressor {
public:
    struct Result {
        QByteArray data;  // empty for a picture that cannot be encoded
        int quality = 0;  // in percent, of the kept encoding
        int tries = 0;    // qualities tried, the kept one included
    };

    static Result compress(const QImage& image, qint64 maxFileSize);
    // One encoding at `quality` percent.
    static QByteArray encode(const QImage& image, int quality);

    static constexpr int kFirstQuality = 90;
    static constexpr int kLastQuality = 10;
    static constexpr int kStep = 10;
};
