#include "services/JpegCompressor.h"

#include <QBuffer>
#include <QImageWriter>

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
    // Whole percent steps, so rounding never adds a tenth encoding below 0.1.
    Result result;
    result.quality = kFirstQuality;
    result.data = encode(image, result.quality);
    result.encodings = 1;
    while (!result.data.isEmpty() && result.data.size() > maxFileSize &&
           result.quality > kLastQuality) {
        result.quality -= kStep;
        result.data = encode(image, result.quality);
        ++result.encodings;
    }
    return result;
}
