#pragma once
#include <QList>
#include <QStringList>

#include "platform/TableView.h"
#include "services/PopUpPanel.h"

// The pop-up list of a choice widget: one row per option with a check image between the
// header and the buttons. One option or several may be chosen; a button tap reports the
// chosen indexes (in the order they were chosen) and the button's tag.
class Multiselect : public PopUpPanel, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    // Only the width of `frame` is used; the height follows the number of options.
    Multiselect(const QRect& frame, const QStringList& titleArray, bool ismultiple,
                const QList<qint64>& currentIndexs, QWidget* parent = nullptr);
    explicit Multiselect(QWidget* parent = nullptr);

    QStringList array() const { return array_; }
    bool ismultiple() const { return ismultiple_; }
    QList<qint64> selectIndexs() const { return selectIndexs_; }

    // The panel's height for `count` options with the default header and button heights.
    static int heightForCount(qsizetype count);

    TableView* selectTable() const { return selectTable_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void reloadContent() override;
    void reportResult(qint64 tag) override;

private:
    void commonInit();

    QStringList array_;
    bool ismultiple_ = false;
    QList<qint64> selectIndexs_;
    TableView* selectTable_ = nullptr;
};
