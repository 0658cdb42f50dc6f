#pragma once
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "kits/GeoCoordinate.h"

// A shape drawn over the map: a closed, filled polygon or an open line through its points.
struct MapOverlay {
    enum class Kind { Polygon, Polyline };
    Kind kind = Kind::Polygon;
    QList<GeoCoordinate> coordinates;
    QColor strokeColor;
    QColor fillColor;
    double lineWidth = 1.0;
};

// The map kit's map view: a plain background in the map's projection with the overlays
// added to it and the user's position as a blue dot. The centre and the zoom level choose
// what it shows (zoom 17 shows a few streets, 6 a country).
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double level);
    GeoCoordinate centerCoordinate() const { return center_; }
    void setCenterCoordinate(const GeoCoordinate& center, bool animated);

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    // The user's position as the location service last reported it.
    void updateLocationData(const GeoCoordinate& coordinate);
    std::optional<GeoCoordinate> userLocation() const { return userLocation_; }

    void addOverlay(const MapOverlay& overlay);
    // Removes every overlay (the screen keeps no handles to single ones).
    void removeOverlays();
    QList<MapOverlay> overlays() const { return overlays_; }

    // When false the map and what lies on it take no touches; they reach the parent.
    void setUserInteractionEnabled(bool enabled);
    // The notice that the view goes away; it drops its overlays and position.
    void viewWillDisappear();

    // Where a coordinate lies in the view's coordinates at the current centre and zoom.
    QPointF pointForCoordinate(const GeoCoordinate& coordinate) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double zoomLevel_ = 12;
    GeoCoordinate center_{39.915, 116.404};
    bool showsUserLocation_ = false;
    std::optional<GeoCoordinate> userLocation_;
    QList<MapOverlay> overlays_;
};

namespace MapPoint {
// The geographic coordinate of a point given in the map service's planar units (metres of
// the spherical Mercator projection).
GeoCoordinate toCoordinate(double x, double y);
// The inverse, for the service and tests.
QPointF fromCoordinate(const GeoCoordinate& coordinate);
}  // namespace MapPoint
