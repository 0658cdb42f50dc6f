#pragma once
#include <QPointer>
#include <QStringList>

#include "platform/TableView.h"
#include "registration/WizardStepViewController.h"

// The team creator's last step: how others may join the team ("允许任何人加入" 1,
// "需要验证后加入" 2, "只允许邀请加入" 3). A tap on a method saves the whole branch; the new
// team's id from the answer goes to the registration invitation screen.
class InviteMethodViewController : public WizardStepViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    explicit InviteMethodViewController(QObject* parent = nullptr);

    QString stepTitle() const override { return "团队注册"; }
    double progressFraction() const override { return 1.0; }
    void setUI() override;

    TableView* tableView() const { return tableView_; }
    QStringList dataArray() const { return dataArray_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void callSaveIdentityInfo();

private:
    void showInvitation(const QString& teamId);

    QPointer<TableView> tableView_;
    QStringList dataArray_;
};
