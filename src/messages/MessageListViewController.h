#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <functional>
#include <optional>

#include "messages/MsgListModel.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class MsgContentViewController;
class TeamBaseInfoModel;

// The message centre: the user's messages page by page by a time-stamp cursor, pull-down
// to reload, swipe to delete; a tap marks a message read, fetches it again and, by its
// type code, the record its content screen needs, then opens that screen.
class MessageListViewController : public RootViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
public:
    explicit MessageListViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    TableView* listTable() const { return listTable_; }
    const QList<MsgListModel>& listArray() const { return listArray_; }
    qint64 ts() const { return ts_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void setupUI();
    void setTableRefresh();
    void getMessageList();
    void loadMoreData();
    void endRefreshing();
    void handleList(const QJsonObject& answer, qint64 requestedTs);
    TableCell* emptyCell(TableView* tableView);

    void callDeleteNews(const MsgListModel& model, const IndexPath& indexPath);
    void updateMessageReadState();
    void getReadContentWithModel(const MsgListModel& model);
    void route(const MsgListModel& message);
    void getMyCaseContentWithModel(const MsgListModel& message);
    void getTeamCaseContentWithModel(const MsgListModel& message);
    void getTeamInviteContentWithModel(const MsgListModel& message);
    void getInviteContentWith(const MsgListModel& message,
                              const std::optional<TeamBaseInfoModel>& baseInfoModel);
    // Posts `body` to `path`; a refusal shows its message, the payload of an accepted answer
    // goes to `received` while the screen lives, and a failure ends the list's refreshing.
    void request(const QString& path, const QJsonObject& body,
                 std::function<void(const QJsonValue& payload)> received);
    // A content screen made with its message, ready for its record.
    MsgContentViewController* contentScreen(const MsgListModel& message);
    void push(MsgContentViewController* screen);

    TableView* listTable_ = nullptr;
    QList<MsgListModel> listArray_;
    qint64 ts_ = 0;
    qint64 selectRow_ = -1;
    quint64 listSerial_ = 0;
    Sender api_;
};
