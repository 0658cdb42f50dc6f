#pragma once
#include <QList>
#include <QPointer>
#include <functional>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "teams/TeamListModel.h"

class QPushButton;
class TextField;

// The team search laid over the my-teams list: a search bar with a cancel button over the
// table of the teams that the back end finds for the text ("Comp/searchComp"). A tapped
// result and the cancel are handed to the list through the two callbacks.
class SearchViewController : public RootViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
    Q_OBJECT
public:
    using SearchCallBack = std::function<void(const TeamListModel& team)>;
    using CancleCallBack = std::function<void(bool cancelled)>;

    explicit SearchViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QWidget* upView() const { return upView_; }
    QWidget* titleView() const { return titleView_; }
    TextField* searchBar() const { return searchBar_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    TableView* searchResultTable() const { return searchResultTable_; }
    const QList<TeamListModel>& dataArray() const { return dataArray_; }
    QString searchStr() const { return searchStr_; }

    void setSearchCallBack(SearchCallBack block) { searchCallBack_ = std::move(block); }
    void setCancleCallBack(CancleCallBack block) { cancleCallBack_ = std::move(block); }

    // The keyboard's search key.
    void searchBarSearchButtonClicked();
    void cancelBtnClick();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;

private:
    void buildViews();
    void handleAnswer(const QJsonObject& answer);

    QWidget* upView_ = nullptr;
    QWidget* titleView_ = nullptr;
    TextField* searchBar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    TableView* searchResultTable_ = nullptr;
    QList<TeamListModel> dataArray_;
    QString searchStr_;
    SearchCallBack searchCallBack_;
    CancleCallBack cancleCallBack_;
    // The newest search; answers of older ones are dropped.
    quint64 ticket_ = 0;
    Sender api_;
};
