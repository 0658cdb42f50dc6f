#pragma once
#include <QJsonObject>
#include <QList>

#include "shell/RootViewController.h"

struct Notification;

// The root screen of the "我的任务" tab: the worker's cases in four lists by state
// (1 "待处理", 2 "审核中", 3 "已完成", 4 "已失败"), paged 20 at a time.
class MissionViewController : public RootViewController {
    Q_OBJECT
public:
    explicit MissionViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // Asks for page `currentPage` of list `type`, with the busy overlay when `isShowHud`.
    void callGetMyCaseType(qint64 type, bool isShowHud);
    // "MissionRefreshNoti": reloads the shown list from page 0, with the busy overlay when
    // the object is YES.
    void refreshList(const Notification& notification);

    qint64 currentType() const { return currentType_; }
    qint64 currentPage() const { return currentPage_; }
    // Per list, how many pages are loaded.
    QList<qint64> pageArray() const { return pageArray_; }

private:
    void applyAnswer(const QJsonObject& answer, qint64 type);
    qint64 currentType_ = 1;
    qint64 currentPage_ = 0;
    QList<qint64> pageArray_{0, 0, 0, 0};
    quint64 requestSerial_ = 0;  // answers to older requests are dropped
};
