#pragma once
#include <QLabel>
#include <QList>
#include <QPointer>
#include <memory>

#include "platform/TableView.h"
#include "registration/MasterBusinessModel.h"
#include "registration/WizardStepViewController.h"

// The wizard's lists of first-level business categories ("Frame/GetAllSku" entries whose
// "Level" is "1", in the answer's order), one 80-high BusinessCell each, under a header that
// carries the question. The business choice ticks rows, the task type takes one.
class BusinessListViewController : public WizardStepViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    explicit BusinessListViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void setUI() override;

    TableView* tableView() const { return tableView_; }
    const QList<std::shared_ptr<MasterBusinessModel>>& businessArray() const {
        return businessArray_;
    }
    void callGetAllSku();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    virtual QString questionText() const = 0;
    virtual int headerHeight() const = 0;
    // Room left under the list at the bottom of the screen.
    virtual int bottomSpace() const = 0;
    // The mark at the right of a category's row.
    virtual QString markFor(const MasterBusinessModel& category) const = 0;
    // Called when the header is built, with the header and its question label.
    virtual void headerBuilt(QWidget* header, QLabel* question) {
        Q_UNUSED(header);
        Q_UNUSED(question);
    }
    // The category of a row, or none when the row is not in the list.
    std::shared_ptr<MasterBusinessModel> categoryAt(const IndexPath& indexPath) const;

private:
    QPointer<TableView> tableView_;
    QList<std::shared_ptr<MasterBusinessModel>> businessArray_;
};
