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
class ProgressHUD;

// "邀请成员": the address book's people with a mainland mobile number, under the initial of
// their name, each with its state towards the team ("Comp/GetInvitersFromContacts", one
// request per section, one after another); a person neither in the team nor invited can be
// texted the invitation link. The book is read and filed on a worker while the screen stays
// live; a screen gone before then asks nothing.
class MobileViewController : public RootViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
    Q_OBJECT
public:
    explicit MobileViewController(QObject* parent = nullptr) : RootViewController(parent) {}
    // The checks end with the screen, and so does their progress overlay over the window.
    ~MobileViewController() override;

    void viewDidLoad() override;

    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }
    QString msgContent() const { return msgContent_; }
    void setMsgContent(const QString& value) { msgContent_ = value; }
    QString targetURL() const { return targetURL_; }
    void setTargetURL(const QString& value) { targetURL_ = value; }
    QString inviteCode() const { return inviteCode_; }
    void setInviteCode(const QString& value) { inviteCode_ = value; }

    // The contacts with a usable number under their index letters: the sections in order,
    // each letter's contacts with their numbers cleaned, and how many they are.
    struct Sections {
        QMap<QString, QList<Contact>> contactsDic;
        QStringList keys;
        qint64 peopleCount = 0;
    };

    void checkAddressBookAuthorizationStatus();
    // Cleans the numbers and keeps the contacts whose number is a mobile one; drops the
    // letters left empty.
    static void checkTelephone(Sections& sections);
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
    // Reads the address book and files it (on a worker: the whole book is read and every
    // name's reading taken), then starts the checks.
    void readContacts();
    static Sections readSections();
    void showDenied();
    // The overlay that tells how many numbers were checked: one for the whole chain, its
    // text told anew for each section (a new overlay laid over the window for each section
    // cost more than the section's answer). It lies over the window, not the screen: it goes
    // when the chain ends, or with the screen.
    void showProgress(const QString& text);
    void hideProgress();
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
    QPointer<ProgressHUD> progress_;
    Sender api_;
};
