#pragma once
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <array>
#include <functional>

#include "cases/FormDataModel.h"
#include "cases/OrderModel.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class QPushButton;
class RefreshFooter;
struct Notification;

// The root screen of the "我的任务" tab: the worker's cases in four lists by state
// (1 "待处理", 2 "审核中", 3 "已完成", 4 "已失败"), paged 20 at a time with pull-down
// refresh and load-more, the draft mark on cases with a local draft of the signed-in user,
// and the message button with the unread count. Tabs, rows and the message button pass the
// role gate first. A case in progress opens the task detail, any other its review detail.
class MissionViewController : public RootViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 20;
    static constexpr int kRowHeight = 112;

    explicit MissionViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Asks for page `currentPage` of list `type`, with the busy overlay when `isShowHud`.
    void callGetMyCaseType(qint64 type, bool isShowHud);
    // "MissionRefreshNoti": reloads the shown list from page 0, with the busy overlay when
    // the object is YES.
    void refreshList(const Notification& notification);
    void loadMoreData();
    void endRefreshing();
    void messageBtnClick();

    qint64 currentType() const { return currentType_; }
    qint64 currentPage() const { return currentPage_; }
    // Per list, how many pages are loaded.
    QList<qint64> pageArray() const { return pageArray_; }
    // The cases of the shown list.
    const QList<OrderModel>& midArray() const { return bussinessArray_[currentType_ - 1]; }
    TableView* tableView() const { return tableView_; }
    RefreshFooter* footer() const { return footer_; }
    QPushButton* messageButton() const { return messageButton_; }
    QPushButton* selectButton() const { return selectButton_; }
    QWidget* selectView() const { return selectView_; }
    QList<QPushButton*> tabButtons() const { return tabButtons_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void setUI();
    void creatMessageButton();
    void setTableRefresh();
    void setRefreshNotifi();
    void buttonClick(QPushButton* button);
    void readyToClickButton(QPushButton* button);
    void placeSelectView();
    // Runs `action` once the stored role allows it (asking the back end when none is stored).
    void checkUserType(const std::function<void()>& action);
    void turnToDetailController();
    void pushHidingTabBar(ViewController* controller);
    void applyAnswer(const QJsonObject& answer, qint64 type);
    void applyDraftMarks();
    void removeCase(const QString& instanceId);
    void messageStateResult(const QVariant& count);
    TableCell* emptyCell(TableView* tableView);

    QString userId_;
    qint64 currentType_ = 1;
    qint64 currentPage_ = 0;
    QList<qint64> pageArray_{0, 0, 0, 0};
    std::array<QList<OrderModel>, 4> bussinessArray_;
    QList<FormDataModel> saveMutableArray_;
    qint64 selectIndex_ = 0;
    QList<QPushButton*> tabButtons_;
    QPushButton* selectButton_ = nullptr;
    QWidget* selectView_ = nullptr;
    TableView* tableView_ = nullptr;
    RefreshFooter* footer_ = nullptr;
    QPushButton* messageButton_ = nullptr;
    QPushButton* messageTapArea_ = nullptr;
    quint64 requestSerial_ = 0;  // answers to older requests are dropped
    Sender api_;
};
