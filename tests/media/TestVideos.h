#pragma once
#include <QColor>
#include <QSize>
#include <QString>

// Video files that tests decode.
namespace testVideos {
// Writes an AVI file of `frames` Motion-JPEG frames of one colour at 10 frames a second.
bool writeMotionJpeg(const QString& path, const QSize& size, const QColor& colour, int frames);
}  // namespace testVideos
