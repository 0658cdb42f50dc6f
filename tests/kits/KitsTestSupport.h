#pragma once
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QString>

#include "platform/Home.h"

// Pictures and settings that the camera and album tests put into the test's home.
namespace kitsTest {
inline QString albumFolder() {
    return Home::path() + "/Library/Album";
}

inline QString writePicture(const QString& path, const QSize& size, const QColor& color) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
    return path;
}

inline QString writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A picture file whose header claims far more pixels than the device reads.
inline QString writeHugePicture(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(12000, 6000, QImage::Format_Mono);
    image.fill(0);
    image.save(path, "PNG");
    return path;
}

inline void setCameraSource(const QString& path) {
    QSettings ini(Home::path() + "/vantiro.ini", QSettings::IniFormat);
    ini.setValue("VANTIRO_CAMERA_SOURCE", path);
    ini.sync();
}
}  // namespace kitsTest
