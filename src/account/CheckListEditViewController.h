#pragma once
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// A profile value chosen from a short list with one check mark: a tap moves the mark, "保存"
// saves the value under the screen's key and, once the back end accepted it, pops the screen
// and hands the saved value (as text) to the save callback. Back leaves without saving.
class CheckListEditViewController : public RootViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
    Q_OBJECT
public:
    using SaveCallBack = std::function<void(const QString& value)>;

    void viewDidLoad() override;

    TableView* table() const { return table_; }
    QStringList titleArray() const { return titleArray_; }
    // The save button's action.
    void save();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    CheckListEditViewController(QString barTitle, QStringList titles, QObject* parent);

    // The row that carries the check mark, or -1 for none.
    virtual int checkedRow() const = 0;
    virtual void chooseRow(int row) = 0;
    // The key and value sent, and the text handed back.
    virtual QString key() const = 0;
    virtual QJsonValue valueToSend() const = 0;
    virtual QString savedText() const = 0;

    SaveCallBack saveCallBack_;

private:
    QString barTitle_;
    QStringList titleArray_;
    QPointer<TableView> table_;
    Sender api_;
};
