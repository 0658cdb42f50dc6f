/*
 * Reads the source path from settings on every call. isAvailable also requires PictureReader to
 * accept the file as a picture. takePicture and preview check only that the path is non-empty and
 * leave a bad file to PictureReader.
 */
#include "kits/Camera.h"

#include "kits/PictureReader.h"
#include "platform/Settings.h"

namespace {
QString source() {
    return Settings::value("VANTIRO_CAMERA_SOURCE");
}
}  // namespace

namespace Camera {
bool isAvailable() {
    const QString path = source();
    return !path.isEmpty() && PictureReader::isPicture(path);
}

QImage takePicture() {
    const QString path = source();
    return path.isEmpty() ? QImage() : PictureReader::read(path);
}

QImage preview(const QSize& bounds) {
    const QString path = source();
    return path.isEmpty() ? QImage() : PictureReader::readScaled(path, bounds);
}
}  // namespace Camera
