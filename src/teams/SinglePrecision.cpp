/*
 * Reads a number from text as a double, then narrows it to a float, mapping values beyond the
 * float range to infinity.
 */
#include "teams/SinglePrecision.h"

#include <cmath>
#include <limits>

#include "platform/JsonValue.h"

namespace singlePrecision {
float floatValue(const QString& text) {
    const double value = JsonValue::doubleValue(text);
    constexpr double kMax = std::numeric_limits<float>::max();
    // Converting an out-of-range double to float is undefined behaviour, so it is caught first:
    // 1e39 exceeds the float maximum and becomes +infinity, and -1e39 becomes -infinity.
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
}  // namespace singlePrecision
