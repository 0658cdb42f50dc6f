#pragma once
#include <QList>
#include <QPointer>
#include <QStringList>

#include "kits/DistrictSearch.h"
#include "kits/MapView.h"
#include "market/WorkCityModel.h"
#include "platform/TableView.h"
#include "shell/RootViewController.h"

class LocationService;
class QLabel;
class QPushButton;

// The promotion-area map of a task: a full-screen map with the outline of one promotion
// city (or of the whole country), the worker's position, a list of the promotion cities
// by initial letter to pick another, and a notice when the device's city is not one of
// them (decided by comparing city codes).
class MapViewController : public RootViewController,
                          public TableViewDataSource,
                          public TableViewDelegate {
    Q_OBJECT
public:
    explicit MapViewController(QObject* parent = nullptr);
    ~MapViewController() override;

    // The task's promotion cities: map-service city codes joined with ","; "0" is the whole
    // country.
    QString areaLists() const { return areaLists_; }
    void setAreaLists(const QString& value) { areaLists_ = value; }
    QString cities() const { return cities_; }
    void setCities(const QString& value) { cities_ = value; }
    // Replaced on load by the city-list tool's list.
    QList<WorkCityModel> cityArray() const { return cityArray_; }
    void setCityArray(const QList<WorkCityModel>& value) { cityArray_ = value; }
    QString currentCityID() const { return currentCityID_; }
    QString currentCityName() const { return currentCityName_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    bool isCurrentLocationInCircle() const;
    void searhArea(const QString& name);
    void locating();

    MapView* mapView() const { return mapView_; }
    QStringList awordArray() const { return awordArray_; }
    QList<QList<WorkCityModel>> areaArray() const { return areaArray_; }
    QLabel* topLabel() const { return topLabel_; }
    QWidget* topView() const { return topView_; }
    QWidget* maskView() const { return maskView_; }
    TableView* cityTableView() const { return cityTableView_; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView* tableView) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void creatAreaListView();
    void addTopView();
    void getLocaCitiesList();
    void checkJobArea();
    void sortCities(const QList<WorkCityModel>& cities);
    void reloadCityTable();
    void districtResult(const DistrictResult& result, int errorCode);
    void creatOutSideMaskView();
    void topViewTap();
    void cancleClick();
    void placeTopView();

    QString areaLists_;
    QString cities_;
    QList<WorkCityModel> cityArray_;
    QString currentCityID_;
    bool hasCurrentCityID_ = false;
    QString currentCityName_;
    QPointer<MapView> mapView_;
    LocationService* locService_ = nullptr;
    QPointer<DistrictSearch> districtSearch_;
    QStringList awordArray_;
    QList<QList<WorkCityModel>> areaArray_;
    QLabel* backButton_ = nullptr;
    QWidget* topView_ = nullptr;
    QLabel* topLabel_ = nullptr;
    QWidget* bgView_ = nullptr;
    TableView* cityTableView_ = nullptr;
    QWidget* areaChooseNaviBar_ = nullptr;
    QWidget* maskView_ = nullptr;
};
