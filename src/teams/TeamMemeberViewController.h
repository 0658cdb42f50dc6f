#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/Switch.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "teams/MemeberInfoModel.h"

// "团队成员": the creator's row, then (for a member of the team) the switch that narrows the
// list to the members the user invited, then the members under the initial of their name
// with the letters as a side index ("User/getCompUserList", the whole team at once). A
// member of the team adds members from the bar's add button or the empty list's button.
class TeamMemeberViewController : public RootViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kPageCount = 10000;
    // The 27 index letters, in index order.
    static const QStringList& indexLetters();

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

    void getMembersFromWeb();
    void sortMemberByAWord(QList<MemeberInfoModel> members);
    void refreshTabelView();
    void changIsMy(bool on);
    void addMember();

    const MemeberInfoModel& teamCreaterModel() const { return teamCreaterModel_; }
    const QStringList& aWordArray() const { return aWordArray_; }
    const QList<QList<MemeberInfoModel>>& sortedMebers() const { return sortedMebers_; }
    qint64 isMyInvitation() const { return isMyInvitation_; }
    TableView* tableView() const { return tableView_; }
    QWidget* footerView() const { return footerView_; }
    Switch* filterSwitch() const { return filterSwitch_; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView* tableView) override;
    int sectionForSectionIndexTitle(TableView* tableView, const QString& title, int index) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

private:
    void handleMembers(const QJsonObject& answer);
    void buildFooterView();
    // The first section of letters: after the creator and, for a member, the switch.
    int firstLetterSection() const { return isInTeam_ ? 2 : 1; }

    QString teamID_;
    QString teamName_;
    QString inviteCode_;
    bool isInTeam_ = false;

    MemeberInfoModel teamCreaterModel_;
    QStringList aWordArray_;
    QList<QList<MemeberInfoModel>> sortedMebers_;
    qint64 pageIndex_ = 0;
    qint64 pageCount_ = kPageCount;
    qint64 isMyInvitation_ = 0;
    TableView* tableView_ = nullptr;
    QPointer<QWidget> footerView_;
    QPointer<Switch> filterSwitch_;
    // The newest member request; answers of older ones are dropped.
    quint64 ticket_ = 0;
    Sender api_;
};
