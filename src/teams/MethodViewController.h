#pragma once
#include <QString>

#include "shell/RootViewController.h"

// The ways of inviting members to a team. This first cut shows the titled bar; the opener hands it
// the team's id, name and invitation code.
class MethodViewController : public RootViewController {
    Q_OBJECT
public:
    explicit MethodViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }
    QString teamName() const { return teamName_; }
    void setTeamName(const QString& value) { teamName_ = value; }
    QString inviteCode() const { return inviteCode_; }
    void setInviteCode(const QString& value) { inviteCode_ = value; }

private:
    QString teamID_;
    QString teamName_;
    QString inviteCode_;
};
