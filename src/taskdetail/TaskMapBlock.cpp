/*
 * Builds a task header's map block: the map at zoom 17 showing the user, a badge whose text, width
 * and colour follow inRange, and a locate button. Location updates start at construction. The
 * first fix centres the map and stops the service, and locating restarts it for one more fix. A
 * press is accepted by the block itself, and a release inside it runs the tap handler.
 */
#include "taskdetail/TaskMapBlock.h"

#include <QMouseEvent>
#include <QPushButton>

#include "kits/LocationService.h"
#include "kits/MapView.h"
#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

TaskMapBlock::TaskMapBlock(QWidget* parent, bool inRange, int badgeFontSize)
    : QWidget(parent), inRange_(inRange) {
    setObjectName("mapBlock");
    mapView_ = new MapView(this);
    mapView_->setObjectName("headerMapView");
    mapView_->setZoomLevel(17);
    mapView_->setShowsUserLocation(true);
    badge_ = new Label(inRange ? QStringLiteral("在推广范围内") : QStringLiteral("不在推广范围内"),
                       mapView_);
    badge_->setObjectName("rangeBadge");
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setFont(Fonts::systemFont(badgeFontSize));
    badge_->setStyleSheet(QString("background:%1;color:%2;border-radius:10px;")
                              .arg(inRange ? look::kBrandOrange : look::kFaintText, look::kWhite));
    locateButton_ = new QPushButton(mapView_);
    locateButton_->setIcon(AppImages::imageNamed("dingwei1"));
    locateButton_->setIconSize(QSize(30, 30));
    locateButton_->setFlat(true);
    connect(locateButton_, &QPushButton::clicked, this, &TaskMapBlock::locating);
    mapView_->setUserInteractionEnabled(false);

    locService_ = new LocationService(this);
    connect(locService_, &LocationService::didUpdateUserLocation, this,
            [this](const GeoCoordinate& coordinate) {
                mapView_->updateLocationData(coordinate);
                mapView_->setCenterCoordinate(coordinate, true);
                // Stopping after one fix keeps later fixes from re-centring a map the user is
                // looking at.
                locService_->stopUserLocationService();
            });
    locService_->startUserLocationService();
}

TaskMapBlock::~TaskMapBlock() {
    // The service is stopped and disconnected so no update reaches the lambda after this block is
    // gone.
    mapView_->viewWillDisappear();
    locService_->stopUserLocationService();
    locService_->disconnect(this);
}

void TaskMapBlock::locating() {
    mapView_->setZoomLevel(17);
    locService_->startUserLocationService();
}

void TaskMapBlock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mapView_->setGeometry(14, 14, width() - 28, height() - 28);
    // The out-of-range text is longer, so its badge is 10 points wider.
    const int badgeWidth = inRange_ ? 110 : 120;
    // The right end runs 10 past the map's edge, so only the left corners show rounded.
    badge_->setGeometry(mapView_->width() - badgeWidth + 10, 0, badgeWidth, 20);
    // The 30-point button sits 20 points from the map's left and bottom edges.
    locateButton_->setGeometry(20, mapView_->height() - 50, 30, 30);
}

void TaskMapBlock::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes the release come to this widget.
    event->accept();
}

void TaskMapBlock::mouseReleaseEvent(QMouseEvent* event) {
    // The handler runs only when the release lands inside the block, so dragging off cancels the
    // tap.
    if (rect().contains(event->position().toPoint()) && tapHandler_) tapHandler_();
}
