#pragma once
#include <QString>

// Numbers that the team cells read from texts in single precision, as the platform reads a
// float from a text: leading white space skipped, 0 when the text does not begin with a
// number, and a value beyond the float range an infinity of its sign.
namespace singlePrecision {
float floatValue(const QString& text);
}  // namespace singlePrecision
