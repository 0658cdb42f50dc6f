#include "services/JpegCompressor.h"

#include <QBuffer>
#include <QImageWriter>

namespace {
// Takes an encoding's bytes up to a limit and refuses the write that would pass it, which
// stops the encoder: what it has written already is too long, so the whole would be too.
class BoundedBuffer : public QIODevice {
public:
    explicit BoundedBuffer(qint64 limit) : limit_(limit) {}
    const QByteArray& data() const { return data_; }
    bool overflowed() const { return overflowed_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* bytes, qint64 length) override {
        if (data_.size() + length > limit_) {
            overflowed_ = true;
            return -1;
        }
        data_.append(bytes, length);
        return length;
    }

private:
    qint64 limit_;
    QByteArray data_;
    bool overflowed_ = false;
};

enum class Outcome { Fits, TooLong, Failed };

Outcome encodeWithin(const QImage& image, int quality, qint64 limit, QByteArray& data) {
    BoundedBuffer buffer(limit);
    buffer.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (writer.write(image)) {
        data = buffer.data();
        return Outcome::Fits;
    }
    return buffer.overflowed() ? Outcome::TooLong : Outcome::Failed;
}
}  // namespace

QByteArray JpegCompressor::encode(const QImage& image, int quality) {
    if (image.isNull()) return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) return QByteArray();
    return data;
}

JpegCompressor::Result JpegCompressor::compress(const QImage& image, qint64 maxFileSize) {
    // Whole percent steps, so rounding never adds a tenth try below 0.1.
    Result result;
    for (int quality = kFirstQuality; quality >= kLastQuality; quality -= kStep) {
        result.quality = quality;
        ++result.tries;
        // A picture that cannot be encoded at all ends the search with no data.
        if (encodeWithin(image, quality, maxFileSize, result.data) != Outcome::TooLong)
            return result;
    }
    // Nothing fits: the last quality's encoding is kept whole.
    result.data = encode(image, kLastQuality);
    return result;
}
