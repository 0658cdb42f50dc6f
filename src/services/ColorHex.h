#pragma once
#include <QColor>
#include <QImage>
#include <QString>

// Every colour of the app is given as a hex text.
namespace colorHex {
// "#FF7403", "FF7403" or "0XFF7403" (any case, blanks around it); anything else gives the
// clear colour.
QColor colorWithHexString(const QString& text, double alpha = 1.0);
}  // namespace colorHex

namespace colorEqualable {
// Greys equal the RGB colours with that value in every channel and the same alpha.
bool isEqualToColor(const QColor& a, const QColor& b);
}  // namespace colorEqualable

namespace imageTextImg {
// A 100 x 100 square in one of five colours with the text centred in white.
QImage imageWithText(const QString& text);
}  // namespace imageTextImg
