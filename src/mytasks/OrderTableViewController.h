#pragma once
#include <QString>

#include "shell/RootViewController.h"

// The work-order form of one case. The opener sets the case's properties before it pushes
// the screen; the bar shows the form's title and its back button pops the screen.
class OrderTableViewController : public RootViewController {
    Q_OBJECT
public:
    explicit OrderTableViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    // The case's instance id: the key of its load, its submission and its local draft.
    QString instanceid() const { return instanceid_; }
    void setInstanceid(const QString& value) { instanceid_ = value; }
    QString pid() const { return pid_; }
    void setPid(const QString& value) { pid_ = value; }
    // The employer's publication id.
    QString cpid() const { return cpid_; }
    void setCpid(const QString& value) { cpid_ = value; }
    // The case's node code.
    QString orderNID() const { return orderNID_; }
    void setOrderNID(const QString& value) { orderNID_ = value; }
    // The publishing team or company.
    QString compID() const { return compID_; }
    void setCompID(const QString& value) { compID_ = value; }
    // The form's title.
    QString orderName() const { return orderName_; }
    void setOrderName(const QString& value) { orderName_ = value; }
    // "0": the task lies outside the promotion range.
    QString isInCity() const { return isInCity_; }
    void setIsInCity(const QString& value) { isInCity_ = value; }
    // "0": the task has no business-circle check.
    QString isHaveGrid() const { return isHaveGrid_; }
    void setIsHaveGrid(const QString& value) { isHaveGrid_ = value; }
    QString auditStandard() const { return auditStandard_; }
    void setAuditStandard(const QString& value) { auditStandard_ = value; }
    // Re-doing a case sent back for changes (a first submission when false).
    bool isDealAgain() const { return isDealAgain_; }
    void setIsDealAgain(bool value) { isDealAgain_ = value; }
    // The form opened by "再干一单".
    bool isOneMore() const { return isOneMore_; }
    void setIsOneMore(bool value) { isOneMore_ = value; }

private:
    QString instanceid_;
    QString pid_;
    QString cpid_;
    QString orderNID_;
    QString compID_;
    QString orderName_;
    QString isInCity_;
    QString isHaveGrid_;
    QString auditStandard_;
    bool isDealAgain_ = false;
    bool isOneMore_ = false;
};
