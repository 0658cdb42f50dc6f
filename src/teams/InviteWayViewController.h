#pragma once
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>

#include "services/Sender.h"
#include "shell/RootViewController.h"

class ScrollView;

// "团队注册", the end of the team creator's registration: the new team invites its first
// members through four tiles (address book, WeChat, QQ, QR code; each tap fetches the
// channel's share record and a fresh short parameter, keeping nothing for the next tap), and
// "完成" (after the reminder that a team of fewer than two cannot take orders) ends the
// wizard on the main screens.
class InviteWayViewController : public RootViewController {
    Q_OBJECT
    Q_PROPERTY(QString teamId READ teamId WRITE setTeamId)
public:
    explicit InviteWayViewController(QObject* parent = nullptr);

    QString teamId() const { return teamId_; }
    void setTeamId(const QString& teamId) { teamId_ = teamId; }

    void viewDidLoad() override;
    void navigationgBar();
    void setUI();
    // The tile with the tag (1001 address book, 1002 WeChat, 1003 QQ, else QR code).
    void inviteBtnClick(int tag);
    void callInvitationMaster(int channel);
    void getShortParam(int channel);
    void weixinInvite();
    void qqInvite();
    void turnToMobieMethod();
    void turnToQRCode();
    void nextStep();
    void alertView();

    QPushButton* doneButton() const { return doneButton_; }
    QWidget* tileWithTag(int tag) const;
    QJsonObject retDict() const { return retDict_; }
    QString paramString() const { return paramString_; }

private:
    // A lost answer shows "连接失败" and ends the tap (the sender toasts a refusal).
    static void connectionFailed();
    void actOn(int channel);
    void share(int channel);
    // "dismissView" over the main tab bar, else "ChangeRoot"; then the wizard goes.
    void finish();

    QString teamId_;
    QJsonObject retDict_;
    QString paramString_;
    QString link_;
    QPointer<ScrollView> scrollView_;
    QPointer<QPushButton> doneButton_;
    Sender api_;
};
