#pragma once
#include <QString>
#include <functional>

#include "shell/RootViewController.h"

class QLabel;

// The page of one team. The opener sets the team's name and id and what it knows of the
// user's membership before it pushes the page; the bar shows the name and pops the page.
class TeamDetailViewController : public RootViewController {
    Q_OBJECT
public:
    explicit TeamDetailViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QString teamName() const { return teamName_; }
    void setTeamName(const QString& value) { teamName_ = value; }
    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }
    bool isInTeam() const { return isInTeam_; }
    void setIsInTeam(bool value) { isInTeam_ = value; }
    bool isCer() const { return isCer_; }
    void setIsCer(bool value) { isCer_ = value; }
    // Opened from a task's detail: no join or leave footer.
    bool isFromOrderDetail() const { return isFromOrderDetail_; }
    void setIsFromOrderDetail(bool value) { isFromOrderDetail_ = value; }
    // Run after a successful join, application or leave.
    std::function<void()> detailCallBack() const { return detailCallBack_; }
    void setDetailCallBack(std::function<void()> block) { detailCallBack_ = std::move(block); }

private:
    QString teamName_;
    QString teamID_;
    bool isInTeam_ = false;
    bool isCer_ = false;
    bool isFromOrderDetail_ = false;
    std::function<void()> detailCallBack_;
};
