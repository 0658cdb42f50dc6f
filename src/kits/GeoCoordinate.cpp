/*
 * Haversine great-circle distance on a sphere of the earth's mean radius.
 */
#include "kits/GeoCoordinate.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kEarthRadiusMeters = 6371008.8;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace

namespace geoDistance {
double metersBetween(const GeoCoordinate& a, const GeoCoordinate& b) {
    const double dLat = radians(b.latitude - a.latitude);
    const double dLon = radians(b.longitude - a.longitude);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // Clamping h to 1 keeps rounding from handing asin a value above 1, which would give NaN for
    // nearly antipodal points.
    return 2.0 * kEarthRadiusMeters * std::asin(std::sqrt(std::min(1.0, h)));
}
}  // namespace geoDistance
