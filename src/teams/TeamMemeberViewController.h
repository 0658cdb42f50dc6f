#pragma once
#include <QString>

#include "shell/RootViewController.h"

// The members of one team. This first cut shows the titled bar; the opener hands it the team's id,
// name, invitation code and whether the user belongs to it.
class TeamMemeberViewController : public RootViewController {
    Q_OBJECT
public:
    explicit TeamMemeberViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }
    QString teamName() const { return teamName_; }
    void setTeamName(const QString& value) { teamName_ = value; }
    QString inviteCode() const { return inviteCode_; }
    void setInviteCode(const QString& value) { inviteCode_ = value; }
    bool isInTeam() const { return isInTeam_; }
    void setIsInTeam(bool value) { isInTeam_ = value; }

private:
    QString teamID_;
    QString teamName_;
    QString inviteCode_;
    bool isInTeam_ = false;
};
