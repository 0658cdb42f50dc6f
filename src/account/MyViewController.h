#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "account/CustomerServiceEntry.h"
#include "account/PersonalModel.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class VTNetworkingTool;

// The root screen of the "我的" tab: a picture header with the avatar, the name and the
// message button with its unread badge, and six rows (wallet, teams, verification,
// feedback, customer service, settings). The profile summary is loaded each time the
// screen shows. Most targets are behind the role gate: an unknown role is asked for
// first, still none shows the role choice, and an employer sees the employer notice.
// Every tap of the screen restarts the count of taps on the tab.
class MyViewController : public RootViewController,
                         public TableViewDataSource,
                         public TableViewDelegate {
    Q_OBJECT
public:
    // The screens the gate leads to.
    enum Target { Messages = 0, Profile = 3, Teams = 4, Wallet = 5, Identity = 6 };

    explicit MyViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    TableView* tableView() const { return tableView_; }
    QList<QStringList> titleArray() const { return titleArray_; }
    QList<QStringList> imageArray() const { return imageArray_; }
    QLabel* infoImageView() const { return infoImageView_; }
    QLabel* userIcon() const { return userIcon_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QPushButton* messageButton() const { return messageButton_; }
    // The clear, larger button over the message button's corner.
    QPushButton* messageTapArea() const { return messageTapArea_; }
    VTNetworkingTool* netWorkingTool() const { return netWorkingTool_; }
    std::shared_ptr<PersonalModel> person() const { return person_; }
    // The "联系客服" row's sheet, sign-in to the chat and room.
    CustomerServiceEntry* serviceEntry() const { return serviceEntry_; }

    // The row texts of the wallet and the verification state.
    static QString walletText(const PersonalModel* person);
    static QString identityText(const PersonalModel* person);

    void refreshInfo();
    void messageStateResult(const Notification& notification);
    void iconImageClick();
    void messageClick();
    void checkUserTypeWhenPushTo(int target);
    void turnToViewController(int target);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    qreal heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void creatUserInfoView();
    void loadProfile();
    void openIdentity();
    void push(ViewController* screen);
    static void restartColorEggCount();

    QPointer<TableView> tableView_;
    QList<QStringList> titleArray_;
    QList<QStringList> imageArray_;
    QPointer<QLabel> infoImageView_;
    QPointer<QLabel> userIcon_;
    QPointer<QLabel> nameLabel_;
    QPointer<QPushButton> messageButton_;
    QPointer<QPushButton> messageTapArea_;
    VTNetworkingTool* netWorkingTool_ = nullptr;
    std::shared_ptr<PersonalModel> person_;
    QPointer<CustomerServiceEntry> serviceEntry_;
    // The newest profile request; older answers are dropped.
    quint64 profileTicket_ = 0;
    Sender api_;
};
