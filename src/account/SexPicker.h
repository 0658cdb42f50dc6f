#pragma once
#include <QStringList>

#include "platform/TableView.h"
#include "services/PopUpPanel.h"

// A pop-up panel for choosing the sex "男" or "女" in place: the two choices with a check
// image between the header and the buttons. A button reports the current choice and its tag
// to the appearance's sexResultCallBack; a tap on the mask does nothing.
class SexPicker : public PopUpPanel, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    // A panel as wide as `frame`, 160 high; an empty `currentSex` chooses "男".
    SexPicker(const QRect& frame, const QString& currentSex, QWidget* parent = nullptr);
    // A panel of no size with nothing chosen.
    explicit SexPicker(QWidget* parent = nullptr);

    QString currentSex() const { return currentSex_; }
    void setCurrentSex(const QString& sex) { currentSex_ = sex; }

    TableView* sexPicker() const { return sexPicker_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void reloadContent() override;
    void reportResult(qint64 tag) override;

private:
    void commonInit();

    QString currentSex_;
    QStringList array_{"男", "女"};
    TableView* sexPicker_ = nullptr;
};
