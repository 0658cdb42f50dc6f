#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/TableView.h"

// A one-column panel of the filter bar: one row per text, the chosen one highlighted;
// tapping a row reports its text (also when it is already the chosen one).
class ChoiceListView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    ChoiceListView(const QRect& frame, const QStringList& titleArray, QWidget* parent = nullptr);

    TableView* tableView() const { return tableView_; }
    int selectedRow() const { return selectIndexPath_.row; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    std::function<void(const QString&)> choiceCallBack_;

private:
    qreal rowHeight() const;
    TableView* tableView_;
    QStringList array_;
    IndexPath selectIndexPath_{0, 0};
};
