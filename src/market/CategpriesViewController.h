#pragma once
#include <QList>
#include <QString>

#include "market/HomeOrderModel.h"
#include "market/SkuModel.h"
#include "market/WorkCityModel.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class RefreshFooter;
class SortView;

// The tasks of one business category in the user's city, page by page under the filter
// and sort bar. Every choice in the bar reloads the list from its first page; a grab or a
// give-up in the task detail corrects the task's remaining count in place.
class CategpriesViewController : public RootViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 15;

    explicit CategpriesViewController(QObject* parent = nullptr);

    QString sku() const { return sku_; }
    void setSku(const QString& sku) { sku_ = sku; }
    QString skuName() const { return skuName_; }
    void setSkuName(const QString& skuName) { skuName_ = skuName; }
    QString isInside() const { return isInside_; }
    QString orderBy() const { return orderBy_; }
    qint64 pageIndex() const { return pageIndex_; }
    const HomeOrderList& orderArray() const { return orderArray_; }
    SortView* sortView() const { return sortView_; }
    TableView* tableView() const { return tableView_; }

    void viewDidLoad() override;

    void requestOrdersShowHud(bool showHud);
    void loadMoreData();
    void refreshTableView();
    void endRefreshing();
    // Corrects the remaining count of the task at `indexPath` by `change`.
    void resetDataAtIndexPath(const IndexPath& indexPath, qint64 change);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void commonUIConfig();
    void getLocaCitiesList();
    void requestAllClasses();
    void sortSkuDataInArray(const QList<SkuModel>& listed);
    void setSortView(const QList<SkuModel>& first, const QList<QList<SkuModel>>& second);
    void initOrdersTableView();
    void setTableRefresh();
    void handleOrders(const QJsonObject& answer, qint64 requestedPage);
    void handleOrdersFailure(qint64 requestedPage);

    QString sku_;
    QString skuName_;
    QString isInside_;
    QString orderBy_;
    HomeOrderList orderArray_;
    qint64 pageIndex_ = 0;
    QList<WorkCityModel> cityArray_;
    double topY_ = 0;
    SortView* sortView_ = nullptr;
    TableView* tableView_ = nullptr;
    // Answers to a request that a newer one has replaced are dropped.
    quint64 requestSerial_ = 0;
    Sender api_;
};
