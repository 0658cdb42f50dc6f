#pragma once
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "teams/TeamBaseInfoModel.h"
#include "teams/TeamGoodAtModel.h"
#include "teams/TeamMemberModel.h"
#include "teams/TeamMissionModel.h"

// The page of one team: loads the team ("Comp/getCompInfo") and shows its header, counters,
// members, business shares and service areas as five one-row sections, with a footer to
// leave the team (members), to join or apply (others) or none (opened from a task). Members
// get the add button that opens the invitation screen. A join, application or leave is
// reported to the opener through the detail callback.
class TeamDetailViewController : public RootViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSectionCount = 5;

    explicit TeamDetailViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QString teamName() const { return teamName_; }
    void setTeamName(const QString& value) { teamName_ = value; }
    // Sent as "compId"; a page without a decimal id sends nothing and offers nothing.
    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }
    QString inviteCode() const { return inviteCode_; }
    void setInviteCode(const QString& value) { inviteCode_ = value; }
    bool isInTeam() const { return isInTeam_; }
    void setIsInTeam(bool value) { isInTeam_ = value; }
    bool isCer() const { return isCer_; }
    void setIsCer(bool value) { isCer_ = value; }
    // Opened from a task's detail: no join or leave footer.
    bool isFromOrderDetail() const { return isFromOrderDetail_; }
    void setIsFromOrderDetail(bool value) { isFromOrderDetail_ = value; }
    // Run after a successful join, application or leave, also when the page went before the
    // answer came: it must not hold the page.
    std::function<void()> detailCallBack() const { return detailCallBack_; }
    void setDetailCallBack(std::function<void()> block) { detailCallBack_ = std::move(block); }

    // What the page read from the answer.
    const TeamBaseInfoModel& baseInfoModel() const { return baseInfoModel_; }
    const TeamMissionModel& missionModel() const { return missionModel_; }
    const QList<TeamGoodAtModel>& goodAtArray() const { return goodAtArray_; }
    const QList<TeamMemberModel>& teamMemberArray() const { return teamMemberArray_; }
    const QStringList& areaArray() const { return areaArray_; }
    qint64 joinType() const { return joinType_; }
    QString joinStr() const { return joinStr_; }
    QString insideType() const { return insideType_; }
    QString userCount() const { return userCount_; }

    // None until the team has come.
    TableView* tableView() const { return tableView_; }
    // The footer's label and button, when the footer shows them.
    QLabel* joinLabel() const { return joinLabel_; }
    QPushButton* footerButton() const { return footerButton_; }

    void requetTeamDetail();
    // Ask for a confirmation, then send the join or leave.
    void joinTeam();
    void leaveTeam();
    void joinTheTeam();
    void exitTheTeam();
    void addMember();

    // The header row's height for a team name: 170 when it needs more than one line.
    static int headerHeightForName(const QString& name);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void showTeam(const QJsonObject& team);
    void handleJoin(const QJsonObject& answer);
    void handleExit(const QJsonObject& answer);
    void creatTableView();
    void creatFooterView();
    void changeFooterView();
    void showWarning(const QString& message);
    QJsonObject teamParameters() const;

    QString teamName_;
    QString teamID_;
    QString inviteCode_;
    bool isInTeam_ = false;
    bool isCer_ = false;
    bool isFromOrderDetail_ = false;
    std::function<void()> detailCallBack_;

    TeamBaseInfoModel baseInfoModel_;
    TeamMissionModel missionModel_;
    QList<TeamGoodAtModel> goodAtArray_;
    QList<TeamMemberModel> teamMemberArray_;
    QStringList areaArray_;
    qint64 joinType_ = 0;
    QString joinStr_;
    QString insideType_;
    QString userCount_;

    QPointer<TableView> tableView_;
    QPointer<QLabel> joinLabel_;
    QPointer<QPushButton> footerButton_;
    // A join or leave on its way: further taps send nothing.
    bool busy_ = false;
    Sender api_;
};
