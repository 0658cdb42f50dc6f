/*
 * A page listing a team's covered cities, acting as its own table data source and delegate.
 */
#pragma once
#include <QStringList>

#include "platform/TableView.h"
#include "shell/RootViewController.h"

// Every city that a team serves, one row each, in the order given.
class CoverCityViewController : public RootViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
    Q_OBJECT
public:
    explicit CoverCityViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    const QStringList& coverCities() const { return coverCities_; }
    // Only stores the list; the table reads it when it next asks for rows.
    void setCoverCities(const QStringList& cities) { coverCities_ = cities; }
    TableView* areaTable() const { return areaTable_; }

    // The one section has as many rows as there are cities.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;

private:
    QStringList coverCities_;
    TableView* areaTable_ = nullptr;
};
