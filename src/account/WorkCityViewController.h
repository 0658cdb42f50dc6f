#pragma once
#include <QJsonArray>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "market/WorkCityModel.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// The cities in which a worker takes orders ("可接单地点"): the service's city list as hot
// cities and one section per initial letter under the fixed row "以手机定位为准", at most two
// cities ticked besides it; "保存" saves their map-service codes under "userJdAddress" (after
// a warning when positioning is off) and hands the chosen cities back.
class WorkCityViewController : public RootViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
    Q_OBJECT
public:
    using SaveCallBack = std::function<void(const QJsonArray& cities)>;

    explicit WorkCityViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // The stored cities: objects with "cityCode" and "cityName".
    void setCityArray(const QJsonArray& cities) { cityArray_ = cities; }
    void setJbCitiesSaveCallBack(SaveCallBack callBack) {
        jbCitiesSaveCallBack_ = std::move(callBack);
    }

    QJsonArray selectArray() const { return selectArray_; }
    QStringList sectionArray() const { return sectionArray_; }
    QList<WorkCityModel> citiesOfSection(const QString& title) const {
        return cityDic_.value(title);
    }
    QLabel* titleLabel() const { return titleLabel_; }
    TableView* tableView() const { return tableView_; }

    void getCityList();
    void sortCities(const QList<WorkCityModel>& cities);
    void setupUI();
    void setTitleWithString(const QString& text);
    // The save button's checks.
    void chargePositionSetting();
    void saveSelectCities();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    // The index of the chosen entry with the city's code, or -1.
    int selectedIndexOf(const WorkCityModel& city) const;
    QString countText() const;

    QJsonArray cityArray_;
    SaveCallBack jbCitiesSaveCallBack_;
    QJsonArray selectArray_;
    bool listShown_ = false;
    QMap<QString, QList<WorkCityModel>> cityDic_;
    QStringList sectionArray_;
    QPointer<Label> titleLabel_;
    QPointer<TableView> tableView_;
    Sender api_;
};
