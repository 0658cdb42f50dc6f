/*
 * Encodes images as PNG bytes in memory, and wraps a small one-colour PNG as a fake back-end
 * response that can be held back.
 */
#include "support/TestImages.h"

#include <QBuffer>

namespace testImages {
QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngBytes(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return pngBytes(image);
}

backend::Response pngResponse(const QColor& colour, int delayMs) {
    backend::Response response =
        backend::Response::bytes(pngBytes(QSize(8, 8), colour), "image/png");
    // The delay is set on the built response, because Response::bytes takes only the body and the
    // content type.
    response.delayMs = delayMs;
    return response;
}
}  // namespace testImages
