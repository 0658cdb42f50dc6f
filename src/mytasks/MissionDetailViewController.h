#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>

#include "cases/CaseScreens.h"
#include "cases/OrderModel.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class MissionDetailView;
class QLabel;
class QPushButton;
class ScrollView;

// "任务详情" of a case that is no longer in progress: the case header, then read-only the
// answers the worker submitted (text answers first, then one captioned photo per photo
// widget; a photo opens the paging viewer). Under review the header's "撤回" undoes the
// review; a case sent back for changes (NId "5") has "重新处理", which opens the work-order
// form again. The answers load once, when the view loads.
class MissionDetailViewController : public RootViewController, public ReviewDetailScreen {
    Q_OBJECT
public:
    explicit MissionDetailViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    const OrderModel& orderModel() const { return orderModel_; }
    void setOrderModel(const OrderModel& model) override { orderModel_ = model; }

    void viewDidLoad() override;

    void requestJobDetail();
    // "撤回": asks before the undo.
    void cancelAuditing();
    void requestToGiveUpOrder();
    // "重新处理": fetches the review standard, then opens the form.
    void redisposalBtnClick();
    void jumpToOrderTable();

    ScrollView* scrollView() const { return scrollView_; }
    MissionDetailView* detailView() const { return detailView_; }
    QPushButton* redisposalBtn() const { return redisposalBtn_; }
    QList<QLabel*> imgArray() const;
    QStringList URLArray() const { return URLArray_; }
    QString auditStandard() const { return auditStandard_; }

private:
    void setUI();
    void applyJobDetail(const QJsonObject& retObj);
    void addDetails();
    void imgViewClick(QLabel* view);
    void getTheOrderAuditStandard();
    // The answer of a widget as shown: its text, or the title of the option it names.
    QString shownAnswer(const QJsonObject& widget) const;

    OrderModel orderModel_;
    ScrollView* scrollView_ = nullptr;
    MissionDetailView* detailView_ = nullptr;
    QPushButton* redisposalBtn_ = nullptr;
    QString caseJson_;
    QJsonObject business_;
    QJsonArray form_;
    QString imageURL_;
    QString auditStandard_;
    QStringList temArray_;
    QList<QPointer<QLabel>> imgArray_;
    QStringList URLArray_;
    Sender api_;
};
