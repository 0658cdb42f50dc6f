#pragma once
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "cases/BussinessDetailModel.h"
#include "cases/CaseScreens.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "taskdetail/FileCellDelegate.h"
#include "taskdetail/FileModel.h"
#include "taskdetail/OrderDetailHeaderOtherView.h"
#include "taskdetail/OrderDetailHeaderOtherViewDelegate.h"
#include "taskdetail/OrderDetailHeaderView.h"
#include "taskdetail/OrderDetailHeaderViewDelegate.h"
#include "taskdetail/OrderHeaderModel.h"
#include "taskdetail/OrderStepCellDelegate.h"

class QPushButton;
struct Notification;

// The screen "任务详情" of one task, in one of two modes chosen from the model when the
// view is built: 0, a task of the market, with the market header and the grab button; 1, a
// grabbed task, with the grabbed header and the give-up and start-work buttons. Under the
// header two tabs show the task's description ("任务介绍") and its materials ("资料下载").
// A grab turns the screen into mode 1; a give-up closes it; start-work opens the form.
// Its jobs are in files of their own: this class's .cpp builds the views and the table of
// the two tabs; ...Description.cpp reads the description, ...Links.cpp asks before a tapped
// link opens, ...Materials.cpp downloads and shows the materials, ...HeaderLinks.cpp opens
// the header's team and map, ...Grab.cpp grabs, gives up and starts work, ...Share.cpp shares.
class OrderDetailViewController : public RootViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public FileCellDelegate,
                                  public OrderStepCellDelegate,
                                  public OrderDetailHeaderViewDelegate,
                                  public OrderDetailHeaderOtherViewDelegate,
                                  public TaskDetailScreen {
    Q_OBJECT
public:
    explicit OrderDetailViewController(QObject* parent = nullptr);
    ~OrderDetailViewController() override;

    // Set before the view loads; the opener may fill it after handing it over.
    std::shared_ptr<OrderHeaderModel> orderModel() const { return orderModel_; }
    void setOrderModel(std::shared_ptr<OrderHeaderModel> model) { orderModel_ = std::move(model); }
    // TaskDetailScreen: a model of its own holding the case.
    void setCase(const Case& value) override { orderModel_ = std::make_shared<Case>(value); }
    // Run after a successful grab and a successful give-up.
    CallBack grabCallBack() const { return grabCallBack_; }
    void setGrabCallBack(CallBack block) { grabCallBack_ = std::move(block); }
    CallBack giveUpCallBack() const { return giveUpCallBack_; }
    void setGiveUpCallBack(CallBack block) override { giveUpCallBack_ = std::move(block); }

    void viewDidLoad() override;

    // What the screen shows.
    OrderDetailHeaderView* headerView() const { return headerView_; }
    OrderDetailHeaderOtherView* otherHeaderView() const { return otherHeaderView_; }
    TableView* detailTableView() const { return detailTableView_; }
    const QList<BussinessDetailModel>& modelArray() const { return modelArray_; }
    const QList<std::shared_ptr<FileModel>>& fileArray() const { return fileArray_; }
    QWidget* sectionHeaderView() const { return sectionHeaderView_; }
    qint64 selectIndex() const { return selectIndex_; }
    qreal headerHeight() const { return headerHeight_; }
    QString auditStandardStr() const { return auditStandardStr_; }
    QPushButton* grabBtn() const { return grabBtn_; }
    QPushButton* giveUpBtn() const { return giveUpBtn_; }
    QPushButton* earnBtn() const { return earnBtn_; }
    QPushButton* shareBtn() const { return shareBtn_; }
    std::optional<QJsonArray> shareInfos() const { return shareInfos_; }

    // Operations of the screen.
    void getTheOrderDetail();
    void shouldShowFile(const FileModel& model);
    void grabButtonClick();
    void grabOrder();
    void giveUpOrderClick();
    void beginToEarnClick();
    bool isOutDeadLine() const;
    void shareOrderClick();
    void didClickShareButtonAtIndex(qint64 index);

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    qreal heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;
    // The cells' reports.
    void needToDownloadFile(FileModel& model) override;
    void didSetStepDetailModel(qreal height) override;
    void orderDetailHeaderViewDidClickTeamItem() override;
    void orderDetailHeaderViewDidClickMap() override;
    void orderDetailHeaderOtherViewDidClickMap() override;

private:
    void setTableView();
    void setSectionHeaderView();
    QWidget* makeTabStrip(QWidget* parent, int tagBase);
    void selectTab(qint64 index);
    void ensureMinimumContent();
    void registerNotiCenter();
    void unregisterLinks();
    void willAccessLink(const Notification& notification);
    void applyDescription(const QJsonObject& answer);
    void openVideo(const QString& content);
    void download(const std::shared_ptr<FileModel>& model);
    void makeModeOneButtons();
    // The screen's side of a grab: the mode 1 buttons and the case reload.
    void resetBottomButton();
    void requestOrderDetailInfo();
    void resetTableHeaderView();
    void requestToGiveUpOrder();
    // Gives `model`'s case back ("Case/undoCase") through a sender of its own, so that the
    // give-up runs to its end also after the screen has gone: "弃单成功" shows, `gaveUp` runs
    // and the case's drafts go; then `then`, which the screen binds to itself.
    static void giveUp(const OrderHeaderModel& model, const CallBack& gaveUp,
                       const std::function<void()>& then);
    void popAfterGiveUp();
    // Drops the drafts of a case given up; needs nothing of the screen, which may be gone.
    static void deletLocalData(const QString& orderID);
    void requestOrderNidWithFlag(const QString& flag);
    void turnToOrderTableController();
    void getShareMessage();
    void shareOrder();
    void inviteWithDictionary(int platform, const std::optional<QJsonObject>& entry);
    void pushScreen(ViewController* screen);
    void showAlert(const QString& title, const QString& message, const QStringList& buttons,
                   const QList<QString>& colours, std::function<void(qint64)> done);

    std::shared_ptr<OrderHeaderModel> orderModel_;
    CallBack grabCallBack_;
    CallBack giveUpCallBack_;
    QPointer<OrderDetailHeaderView> headerView_;
    QPointer<OrderDetailHeaderOtherView> otherHeaderView_;
    TableView* detailTableView_ = nullptr;
    QWidget* tableFooter_ = nullptr;
    QList<BussinessDetailModel> modelArray_;
    QList<std::shared_ptr<FileModel>> fileArray_;
    QWidget* sectionHeaderView_ = nullptr;
    qint64 selectIndex_ = 0;
    qreal headerHeight_ = 0;
    qreal stepRowHeight_ = 69;
    QPushButton* leftBtn_ = nullptr;
    std::optional<QJsonArray> shareInfos_;
    bool needRefresh_ = false;
    QString targetURL_;
    QString auditStandardStr_;
    QPushButton* grabBtn_ = nullptr;
    QPushButton* giveUpBtn_ = nullptr;
    QPushButton* earnBtn_ = nullptr;
    QPushButton* shareBtn_ = nullptr;
    Sender api_;
};
