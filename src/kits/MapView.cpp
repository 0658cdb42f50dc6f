/*
 * Draws the map in the Web Mercator projection. worldPixel places a coordinate on the pixel plane
 * of the whole world at the zoom level, and pointForCoordinate shifts that point so the centre
 * lands in the middle of the widget. paintEvent draws the background, a moving grid, the overlays
 * in the order they were added, and the user's dot last, on top. MapPoint converts between
 * coordinates and the service's plane in metres.
 */
#include "kits/MapView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kEarthRadius = 6378137.0;
// Past this latitude the Mercator y grows without bound; clamping to it keeps the world square.
constexpr double kMaxLatitude = 85.05112878;

// Pixels of the whole world at a zoom level.
double worldSize(double zoom) {
    // Zoom 12 gives 256 × 4096 = 1,048,576 pixels across.
    return 256.0 * std::pow(2.0, std::clamp(zoom, 3.0, 21.0));
}

QPointF worldPixel(const GeoCoordinate& c, double zoom) {
    const double size = worldSize(zoom);
    const double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    // Longitude 0 and latitude 0 both land at size / 2; north has the smaller y.
    const double x = (c.longitude + 180.0) / 360.0 * size;
    const double y =
        (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
    return {x, y};
}
}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent) {}

void MapView::setZoomLevel(double level) {
    zoomLevel_ = std::clamp(level, 3.0, 21.0);
    update();
}

void MapView::setCenterCoordinate(const GeoCoordinate& center, bool) {
    center_ = center;
    update();
}

void MapView::setShowsUserLocation(bool shows) {
    showsUserLocation_ = shows;
    update();
}

void MapView::updateLocationData(const GeoCoordinate& coordinate) {
    userLocation_ = coordinate;
    update();
}

void MapView::addOverlay(const MapOverlay& overlay) {
    overlays_.append(overlay);
    update();
}

void MapView::removeOverlays() {
    overlays_.clear();
    update();
}

void MapView::setUserInteractionEnabled(bool enabled) {
    // Only the children present at this call are changed.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void MapView::viewWillDisappear() {
    overlays_.clear();
    userLocation_.reset();
}

QPointF MapView::pointForCoordinate(const GeoCoordinate& coordinate) const {
    const QPointF centre = worldPixel(center_, zoomLevel_);
    // The centre maps to (width/2, height/2), and a point 100 world pixels east of it lies 100
    // pixels right of the middle.
    return worldPixel(coordinate, zoomLevel_) - centre + QPointF(width() / 2.0, height() / 2.0);
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor("#F2EFE9"));
    // A street grid that moves with the centre, so the map reads as a map.
    const QPointF centre = worldPixel(center_, zoomLevel_);
    painter.setPen(QPen(QColor("#FFFFFF"), 3));
    const int step = 64;
    // fmod keeps the sign of the dividend, so the offset lies between -64 and 64, and starting at
    // i = -1 puts the first line left of the edge. Width 360 and centre x 1000 give ox = -52, so
    // the lines fall at -116, -52, 12 and onward.
    const double ox = std::fmod(width() / 2.0 - centre.x(), step);
    const double oy = std::fmod(height() / 2.0 - centre.y(), step);
    for (int i = -1; ox + i * step < width() + step; ++i)
        painter.drawLine(QPointF(ox + i * step, 0), QPointF(ox + i * step, height()));
    for (int i = -1; oy + i * step < height() + step; ++i)
        painter.drawLine(QPointF(0, oy + i * step), QPointF(width(), oy + i * step));

    for (const MapOverlay& overlay : overlays_) {
        QPolygonF polygon;
        polygon.reserve(overlay.coordinates.size());
        for (const GeoCoordinate& c : overlay.coordinates) polygon.append(pointForCoordinate(c));
        // An overlay with no points draws nothing.
        if (polygon.isEmpty()) continue;
        painter.setPen(QPen(overlay.strokeColor, overlay.lineWidth));
        if (overlay.kind == MapOverlay::Kind::Polygon) {
            painter.setBrush(overlay.fillColor);
            painter.drawPolygon(polygon);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(polygon);
        }
    }
    // Drawn only when showing is on and a position has been reported.
    if (showsUserLocation_ && userLocation_) {
        const QPointF p = pointForCoordinate(*userLocation_);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor("#1E90FF"));
        painter.drawEllipse(p, 7, 7);
    }
}

namespace MapPoint {
GeoCoordinate toCoordinate(double x, double y) {
    GeoCoordinate c;
    // The inverse of spherical Mercator: (0, 0) gives latitude 0 and longitude 0, and x =
    // kEarthRadius·π gives longitude 180.
    c.longitude = x / kEarthRadius * 180.0 / std::numbers::pi;
    c.latitude = (2.0 * std::atan(std::exp(y / kEarthRadius)) - std::numbers::pi / 2.0) * 180.0 /
                 std::numbers::pi;
    return c;
}

QPointF fromCoordinate(const GeoCoordinate& c) {
    // The clamp keeps tan finite near the poles.
    const double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    return {c.longitude * std::numbers::pi / 180.0 * kEarthRadius,
            std::log(std::tan(std::numbers::pi / 4.0 + lat / 2.0)) * kEarthRadius};
}
}  // namespace MapPoint
