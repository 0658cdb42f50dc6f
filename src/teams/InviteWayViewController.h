#pragma once
#include <QPointer>
#include <QPushButton>

#include "shell/RootViewController.h"

// The end of the team creator's registration: the new team asks for its first members,
// and "完成" (after the reminder that a team of fewer than two cannot take orders) ends
// the wizard on the main screens.
class InviteWayViewController : public RootViewController {
    Q_OBJECT
    Q_PROPERTY(QString teamId READ teamId WRITE setTeamId)
public:
    explicit InviteWayViewController(QObject* parent = nullptr);

    QString teamId() const { return teamId_; }
    void setTeamId(const QString& teamId) { teamId_ = teamId; }

    void viewDidLoad() override;
    void navigationgBar();
    void setUI();
    void nextStep();
    void alertView();

    QPushButton* doneButton() const { return doneButton_; }

private:
    // "dismissView" over the main tab bar, else "ChangeRoot"; then the wizard goes.
    void finish();

    QString teamId_;
    QPointer<QPushButton> doneButton_;
};
