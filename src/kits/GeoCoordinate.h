#pragma once

// A point on the earth in degrees, in the coordinate system of the location service.
struct GeoCoordinate {
    double latitude = 0.0;
    double longitude = 0.0;
};

namespace geoDistance {
// The great-circle distance between two points in metres.
double metersBetween(const GeoCoordinate& a, const GeoCoordinate& b);
}  // namespace geoDistance
