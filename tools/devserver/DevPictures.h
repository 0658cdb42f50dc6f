#pragma once
#include <QString>

#include "DevRoutes.h"

// What the demo world's routes share about pictures: the address the app reached this server
// at, and plain coloured pictures with a caption.
namespace DevPictures {
// "http://" and the request's Host header ("127.0.0.1" when there is none).
QString hostOf(const backend::Request& request);
// An SVG picture of `width` by `height` filled with `colour`, `text` in white, centred across
// and with its middle `middle` of the height down (the picture's middle by default).
backend::Response picture(const QString& colour, const QString& text, int width, int height,
                          double middle = 0.5);
}  // namespace DevPictures
