#pragma once
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// "成员邀请": the four ways of inviting members to an existing team (address book, WeChat,
// QQ, QR code) as rows. A tap fetches what the channel still lacks, keeping the channels'
// share records and the short parameter for as long as the screen lives, then shares to
// WeChat or QQ or opens the address-book or QR code screen.
class MethodViewController : public RootViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
    Q_OBJECT
public:
    // The display name sent with the short parameter's data.
    static constexpr const char* kDisplayName = "Vantiro";

    explicit MethodViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }
    QString teamName() const { return teamName_; }
    void setTeamName(const QString& value) { teamName_ = value; }
    QString inviteCode() const { return inviteCode_; }
    void setInviteCode(const QString& value) { inviteCode_ = value; }

    TableView* tableView() const { return tableView_; }
    // The kept share record of a channel ("100901" ...), empty when none was filed.
    QJsonObject shareInfoFor(const QString& channel) const { return shareInfoDics_.value(channel); }
    QString shortParam() const { return shortParam_; }

    void isHaveShareInfoForTpye(const QString& channel);
    void getShareMessageWithShareType(const QString& channel);
    void saveShareInfoForType(const QJsonArray& shareInfos);
    void checkShortParam(const QString& channel);
    void getShortParam(const QString& channel);
    void shareTeamTo(const QString& channel);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    // A lost answer shows the fixed text and ends the tap (the sender toasts a refusal).
    static void connectionFailed();

    QString teamID_;
    QString teamName_;
    QString inviteCode_;
    QStringList titleArray_;
    QStringList imgArray_;
    QJsonArray shareInfos_;
    QHash<QString, QJsonObject> shareInfoDics_;
    QString shortParam_;
    TableView* tableView_ = nullptr;
    Sender api_;
};
