#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// Reads picture files of the device (album, camera) safely: empty, broken and oversized
// files give no picture instead of exhausting memory.
namespace PictureReader {
// The largest picture read, in pixels.
constexpr qint64 kMaxPixels = 50'000'000;
// Whether the file holds a readable picture of an acceptable size.
bool isPicture(const QString& path);
// The picture, or a null image.
QImage read(const QString& path);
// The picture scaled to fit `bounds` while it is decoded, or a null image.
QImage readScaled(const QString& path, const QSize& bounds);
// The picture cut around its centre to the proportions of `size` and decoded at `size`: what
// shows of it when it fills `size` with its proportions kept (aspect fill), or a null image.
QImage readFilling(const QString& path, const QSize& size);
// The picture decoded just large enough to cover `size` with its proportions kept (never
// enlarged), or a null image.
QImage readCovering(const QString& path, const QSize& size);
}  // namespace PictureReader
