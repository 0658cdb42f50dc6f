#pragma once
#include <QString>
#include <functional>

#include "cases/Case.h"
#include "cases/OrderDetailCellDelegate.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class QPushButton;

// The screen the work-order form presents once a case was submitted: it confirms that the
// work order went to review and shows the task's review standard. From here the worker
// undoes the review ("撤销审核": the node of the case, then "Case/undoCase"), or grabs the
// same task once more ("再干一单", "Case/onceAgain") and goes straight into its new work
// order. Closing, an undone review and a new case hand control back through the callbacks.
class SubmitSuccessViewController : public RootViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public OrderDetailCellDelegate {
    Q_OBJECT
public:
    using OnceMoreCallBack = std::function<void(const QString& instanceId)>;
    using CloseCallBack = std::function<void()>;

    explicit SubmitSuccessViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // The submitted case, whole; the setters below change one field of it.
    void setCase(const Case& value) { case_ = value; }
    // The submitted case's instance id.
    QString instanceID() const { return case_.orderID; }
    void setInstanceID(const QString& value) { case_.orderID = value; }
    QString pid() const { return case_.pid; }
    void setPid(const QString& value) { case_.pid = value; }
    // The employer's publication id of the task.
    QString cpId() const { return case_.cpid; }
    void setCpId(const QString& value) { case_.cpid = value; }
    // The team or company that published the task.
    QString compId() const { return case_.pcompid; }
    void setCompId(const QString& value) { case_.pcompid = value; }
    // The task's name: the screen's title.
    QString orderName() const { return case_.pname; }
    void setOrderName(const QString& value) { case_.pname = value; }
    QString auditStandard() const { return auditStandard_; }
    void setAuditStandard(const QString& value) { auditStandard_ = value; }
    // The JSON text of the submitted answers, sent back with an undo.
    QString caseJson() const { return caseJson_; }
    void setCaseJson(const QString& value) { caseJson_ = value; }
    // Called with the new case's instance id after "再干一单" grabbed the task again.
    void setOnceMoreCallBack(OnceMoreCallBack block) { onceMoreCallBack_ = std::move(block); }
    // Called after the screen closed or the review was undone.
    void setColseCallBack(CloseCallBack block) { colseCallBack_ = std::move(block); }

    TableView* tableView() const { return tableView_; }
    QPushButton* onceMoreButton() const { return onceMoreButton_; }

    // The undo of the review: asks first, then the node of the case, then the undo.
    void undoClick();
    // "再干一单".
    void onceMore();

    // OrderDetailCellDelegate: the row's undo button.
    void needToUndoTheOrder() override;

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;

private:
    void setupUI();
    QWidget* makeHeaderView();
    void requestOrderNid();
    void requestToGiveUpOrder();
    void onceMoreAnswered(const QJsonObject& result);
    // Dismisses the screen without animation, then calls the close callback.
    void closeAndCallBack();

    Case case_;  // the submitted case
    QString auditStandard_;
    QString caseJson_;
    OnceMoreCallBack onceMoreCallBack_;
    CloseCallBack colseCallBack_;

    // The workflow node of the case, asked anew for every undo.
    qint64 nodeID_ = 0;
    TableView* tableView_ = nullptr;
    QPushButton* onceMoreButton_ = nullptr;
    Sender api_;
};
