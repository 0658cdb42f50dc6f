#pragma once
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/MessageComposeViewController.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "teams/Contact.h"
#include "teams/ContactManager.h"
#include "teams/MobileCheckModel.h"

class QLabel;

// "邀请成员": the address book's people with a mainland mobile number, under the initial of
// their name, each with its state towards the team ("Comp/GetInvitersFromContacts", one
// request per section, one after another); a person neither in the team nor invited can be
// texted the invitation link.
class MobileViewController : public RootViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
    Q_OBJECT
public:
    explicit MobileViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }
    QString msgContent() const { return msgContent_; }
    void setMsgContent(const QString& value) { msgContent_ = value; }
    QString targetURL() const { return targetURL_; }
    void setTargetURL(const QString& value) { targetURL_ = value; }
    QString inviteCode() const { return inviteCode_; }
    void setInviteCode(const QString& value) { inviteCode_ = value; }

    void checkAddressBookAuthorizationStatus();
    void checkTelephone();
    void getPhoneStrAtRow(int section);
    void checkPhoneStr(const QString& mobiles, qint64 count, int section);
    void setupUI();
    void invitePhone(const QString& phone, int method);
    void showMessageView(const QStringList& recipients, const QString& title, const QString& body);

    const QStringList& keys() const { return keys_; }
    const QMap<QString, QList<Contact>>& contactsDic() const { return contactsDic_; }
    const QList<MobileCheckModel>& checkResults() const { return checkResults_; }
    qint64 peopleCount() const { return peopleCount_; }
    qint64 completeCount() const { return completeCount_; }
    TableView* listTable() const { return listTable_; }
    QLabel* deniedLabel() const { return deniedLabel_; }
    MessageComposeViewController* msgController() const { return msgController_; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView* tableView) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

private:
    void readContacts();
    void showDenied();
    void messageComposeFinished(MessageComposeViewController::Result result);

    QString teamID_;
    QString msgContent_;
    QString targetURL_;
    QString inviteCode_;
    QMap<QString, QList<Contact>> contactsDic_;
    QStringList keys_;
    QList<MobileCheckModel> checkResults_;
    qint64 peopleCount_ = 0;
    qint64 completeCount_ = 0;
    TableView* listTable_ = nullptr;
    QPointer<QLabel> deniedLabel_;
    QPointer<MessageComposeViewController> msgController_;
    Sender api_;
};
