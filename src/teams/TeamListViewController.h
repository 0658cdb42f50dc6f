#pragma once
#include <QJsonArray>
#include <QPointer>

#include "platform/TableView.h"
#include "shell/RootViewController.h"

// The user's teams ("我的团队"): loads its list ("Comp/getCompList") each time it shows and
// lists the teams by name. This cut has no team detail yet.
class TeamListViewController : public RootViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
    Q_OBJECT
public:
    explicit TeamListViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    TableView* tableView() const { return tableView_; }
    QJsonArray teams() const { return teams_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void loadTeams();

    QPointer<TableView> tableView_;
    QJsonArray teams_;
    // The newest list request; older answers are dropped.
    quint64 ticket_ = 0;
};
