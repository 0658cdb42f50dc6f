#pragma once
#include <QList>
#include <QPointer>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "teams/SearchViewController.h"
#include "teams/TeamListModel.h"

class TeamDetailViewController;

// "我的团队": the teams of the signed-in user ("Comp/getCompList"), each row opening the
// team page; the bar's search button lays the team search over the screen. The list is
// loaded when the screen is made and again whenever a team page opened from here reports a
// join, an application or a leave.
class TeamListViewController : public RootViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;

    explicit TeamListViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    TableView* teamListTableView() const { return teamListTableView_; }
    const QList<TeamListModel>& teamListArray() const { return teamListArray_; }
    // The search overlay while it exists.
    SearchViewController* searchController() const { return searchController_; }

    void requestTeamList();
    // Makes the search overlay when there is none and slides it in.
    void searchTeam();
    void showSearchView();
    // Slides the overlay out and drops it (only when `hide` is true).
    void hideSearchView(bool hide);
    // Whether the team is one of the user's own, by its id.
    bool isInTeam(const TeamListModel& team) const;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void handleList(const QJsonObject& answer);
    void openSearchResult(const TeamListModel& team);
    // The team page of a team with the callback that reloads this list, pushed when this
    // screen is on top.
    void pushTeam(TeamDetailViewController* page);

    TableView* teamListTableView_ = nullptr;
    QList<TeamListModel> teamListArray_;
    QPointer<SearchViewController> searchController_;
    // The newest list request; answers of older ones are dropped.
    quint64 ticket_ = 0;
    Sender api_;
};
