#pragma once
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "market/HomeOrderModel.h"
#include "market/HomePageModel.h"
#include "market/HomeTitleView.h"
#include "market/JobCollectionViewDelegate.h"
#include "market/JobCycleView.h"
#include "market/LoctionPopView.h"
#include "market/WorkCityModel.h"
#include "platform/IndexPath.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class JobCollectionView;
class QPushButton;

// The market tab's root screen ("任务大厅"): banners and the category grid in the table's
// header, the recommended tasks of the user's city under "推荐任务", a floating title with
// the short address of the last location fix, and the message icon with the unread count.
// A pull-down reloads banners, tasks and categories. The message list, a category's task
// list and a task's detail open only after the stored role passes the gate.
class HomeViewController : public RootViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public JobCollectionViewDelegate {
    Q_OBJECT
public:
    // What the gate opens.
    enum Target { MessageList = 0, CategoryList = 1, TaskDetail = 2 };

    explicit HomeViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // "Sku.plist" in the caches folder: the categories as JSON, read back only when every
    // entry is well formed.
    static QString skuFilePath();
    static std::optional<QList<HomePageModel>> getLocalSkuArray();
    static void archiverSkuArray(const QList<HomePageModel>& categories);

    void requestBanner();
    void requestSkuList();
    void requestVantiroOrder();
    void getLocaCitiesList();
    void endRefresh();

    void didClickBannarAtIndex(qint64 index);
    void jobCollectionViewDidSelectIndex(qint64 index) override;
    void messageBtnClick();
    void titleViewClick();
    void checkUserTypeWhenPushTo(int target);
    void turnToViewController(int target);

    // Table contents and taps.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

    QList<HomePageModel> skuArray() const { return skuArray_; }
    QList<QJsonValue> bannerImgArray() const { return bannerImgArray_; }
    const HomeOrderList& orderArray() const { return orderArray_; }
    QList<WorkCityModel> cityArray() const { return cityArray_; }
    QString emptyMsg() const { return emptyMsg_; }
    HomeTitleView* titleView() const { return titleView_; }
    TableView* mainTableView() const { return mainTableView_; }
    QWidget* tableHeaderView() const { return tableHeaderView_; }
    JobCycleView* bannerView() const { return bannerView_; }
    JobCollectionView* skuView() const { return skuView_; }
    LoctionPopView* popView() const { return popView_; }
    QPushButton* messageButton() const { return messageButton_; }

private:
    void creatHomeUI();
    void creatBannerView();
    void creatSkuView();
    void creatMessageButton();
    void creatTitleView();
    void setTableRefresh();
    void pullDown();
    void locationResult();
    void messageStateResult(const QVariant& count);
    // A new carousel of the four banner slots.
    void placeBannerView(const QStringList& urls);
    void applyBanners(const QJsonObject& answer);
    void applySkuList(const QJsonObject& answer);
    void applyOrders(const QJsonObject& answer);
    void push(ViewController* controller);
    TableCell* emptyCell(TableView* tableView);

    QList<HomePageModel> skuArray_;
    QList<QJsonValue> bannerImgArray_;
    HomeOrderList orderArray_;
    QList<WorkCityModel> cityArray_;
    QPointer<HomeTitleView> titleView_;
    QString emptyMsg_;
    TableView* mainTableView_ = nullptr;
    QWidget* tableHeaderView_ = nullptr;
    QPointer<JobCycleView> bannerView_;
    JobCollectionView* skuView_ = nullptr;
    QPointer<LoctionPopView> popView_;
    QPushButton* messageButton_ = nullptr;
    QPushButton* messageTapArea_ = nullptr;
    qint64 selectSkuIndex_ = 0;
    IndexPath selectOrederIndexPath_;
    // The newest request of each kind; an answer to an older one is dropped.
    quint64 bannerRequest_ = 0;
    quint64 skuRequest_ = 0;
    quint64 orderRequest_ = 0;
    Sender api_;
};
