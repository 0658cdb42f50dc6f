#pragma once
#include <QWidget>
#include <functional>

class LocationService;
class MapView;
class QLabel;
class QPushButton;

// The small map of a task header, 220 points high: the map inset by 14 on every side at
// zoom 17 with the user's position, the promotion-range badge on its top right and the
// locate icon on its bottom left. The map takes no touches: a tap anywhere on the block
// runs the tap handler. One location fix centres the map, then the service stops.
class TaskMapBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 220;

    TaskMapBlock(QWidget* parent, bool inRange, int badgeFontSize);
    ~TaskMapBlock() override;

    void setTapHandler(std::function<void()> handler) { tapHandler_ = std::move(handler); }
    MapView* mapView() const { return mapView_; }
    QLabel* badge() const { return badge_; }
    LocationService* locService() const { return locService_; }
    // Zoom 17 and one new fix.
    void locating();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MapView* mapView_;
    QLabel* badge_;
    QPushButton* locateButton_;
    LocationService* locService_;
    std::function<void()> tapHandler_;
    bool inRange_;
};
