#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

// Encodes a picture as JPEG no longer than a limit where it can: the highest of the
// qualities 0.9, 0.8, ... 0.2 whose encoding fits, else 0.1, whose encoding is kept even
// when it is still too long. The outcome is that of trying them in turn, for which every
// quality above the one that fits must be found too long and none below it is needed. An
// encoding that grows past the limit is stopped there: only the fitting one (or the last) is
// encoded whole. The qualities from the first down to the one an estimate of the lengths
// (from a sample of the picture) expects to fit are tried side by side on threads of their
// own, each stopped once a higher one has decided; any lower ones after them in turn.
class JpegCompressor {
public:
    struct Result {
        QByteArray data;    // empty for a picture that cannot be encoded
        int quality = 0;    // in percent, of the kept encoding
        int tries = 0;      // qualities tried, the kept one included
        int encodings = 0;  // encodings of the picture begun, those stopped early included
    };

    static Result compress(const QImage& image, qint64 maxFileSize);
    // One encoding at `quality` percent.
    static QByteArray encode(const QImage& image, int quality);
    // The parts of a picture of `size` whose encoding gives the estimate of the whole one's
    // length; none for a picture too small to be worth estimating.
    static QList<QRect> sampledParts(const QSize& size);

    static constexpr int kFirstQuality = 90;
    static constexpr int kLastQuality = 10;
    static constexpr int kStep = 10;
};
