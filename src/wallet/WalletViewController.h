#pragma once
#include <QPointer>

#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "wallet/BillButtonDelegate.h"

class ExtensionView;
class AlertController;

// The wallet: the three balances, fetched again on every appearance, the withdrawal gate
// and the ways to the money lists and the help page.
class WalletViewController : public RootViewController, public BillButtonDelegate {
    Q_OBJECT
public:
    explicit WalletViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    // Put into the available-balance label when the header is built.
    QString money() const { return money_; }
    void setMoney(const QString& money) { money_ = money; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    ExtensionView* extensionView() const { return extensionView_; }
    // The help page behind the question mark.
    static QString helpPageAddress();

    void billButtonClick(qint64 tag) override;

private:
    void setupView();
    void getDataFromWebWithMethodName(const QString& methodName);
    void showBalances(const QJsonObject& answer);
    void moneyBtnClick();
    void callWechat();
    void passGate(const QJsonObject& answer);
    void questionClick(QWidget* sender);
    void showAlert(const QString& message);
    void push(ViewController* screen);

    QString money_;
    QString myUserID_;
    ExtensionView* extensionView_ = nullptr;  // owned by the view
    Sender api_;
};
