#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include "backend/BackendServer.h"

// Pictures that tests serve from the fake back end.
namespace testImages {
QByteArray pngBytes(const QImage& image);
// A plain picture of one colour, as PNG bytes.
QByteArray pngBytes(const QSize& size, const QColor& colour);
// An 8 x 8 PNG answer of one colour, optionally late.
backend::Response pngResponse(const QColor& colour, int delayMs = 0);
}  // namespace testImages
