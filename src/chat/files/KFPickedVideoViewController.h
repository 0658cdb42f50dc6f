/*
 * Declares the video picker, which takes its assets from KFPickedAssetsViewController and is the
 * table's data source and delegate; the table made in viewDidLoad is what reloadList and
 * showPickedState update.
 */
#pragma once
#include "chat/files/KFPickedAssetsViewController.h"
#include "platform/TableView.h"

// The photo library's videos as a list of rows, oldest first.
class KFPickedVideoViewController : public KFPickedAssetsViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
    Q_OBJECT
public:
    explicit KFPickedVideoViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    TableView* tableView() const { return tableView_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void reloadList() override;
    void showPickedState(int index) override;

private:
    // Null until viewDidLoad.
    TableView* tableView_ = nullptr;
};
