#pragma once
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "wallet/MoneyListModel.h"

// What the bill, frozen and under-review lists share: a strip of four column titles over a
// table filled 20 records a page from the list's API path, extended by pulling up past the
// end. The lists differ only in their path, titles, row kind and extra parameters.
class MoneyListViewController : public RootViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    void viewDidLoad() override;

    TableView* moneyTableView() const { return moneyTableView_; }
    const QList<MoneyListModel>& dataSource() const { return dataSource_; }
    qint64 currentPage() const { return currentPage_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

protected:
    struct Kind {
        QString title;
        QString path;
        QStringList columnTitles;
        qint32 cellType;
        // Shown instead of "retMsg" when the back end refuses a page; empty shows "retMsg".
        QString refusalText;
    };
    MoneyListViewController(Kind kind, QObject* parent);

    // Runs once before the first page is asked for.
    virtual void prepareWindow() {}
    // Parameters besides "userId", "count" and "index".
    virtual QJsonObject extraParameters() const { return {}; }

private:
    void setupUI();
    void setTableRefresh();
    void prepareDataSource();
    void requestPage();
    void loadMoreData();
    void endRefresh();
    void handlePage(const QJsonObject& answer);

    Kind kind_;
    TableView* moneyTableView_ = nullptr;
    QList<MoneyListModel> dataSource_;
    qint64 currentPage_ = 0;
    QString myUserID_;
    Sender api_;
};
