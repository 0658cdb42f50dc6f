/*
 * Drives the wallet screen. setupView builds the ExtensionView header and wires its withdrawal and
 * question buttons, and every viewWillAppear asks User/getWalletInfo for the three balances shown
 * in its labels. The withdrawal button first asks User/checkWeChat; passGate then reads the
 * authentication and WeChat states from the answer and either shows an alert or pushes a
 * MoneyViewController carrying the shown balance and the minimum. The bill, frozen and review
 * lists and the help page all go through push, which hides the bottom bar first.
 */
#include "wallet/WalletViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/MoneyFormat.h"
#include "services/RequestError.h"
#include "shell/CustomNaviBar.h"
#include "shell/WebView.h"
#include "shell/WebViewController.h"
#include "wallet/AuditingViewController.h"
#include "wallet/BalanceViewController.h"
#include "wallet/BillViewController.h"
#include "wallet/ExtensionView.h"
#include "wallet/MoneyViewController.h"

namespace {
const char* kAlertTitle = "Tavik";
// The same URL is tested with canOpenURL and opened by the bind action.
const QUrl kWeChatScheme("weixin://");
}  // namespace

QString WalletViewController::helpPageAddress() {
    // The path is appended straight onto Settings::webBaseUrl, with no separator added.
    return Settings::webBaseUrl() + "web/qa/wallet.html";
}

void WalletViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->creatBillButtonWithBlock(boundTo(this, [this] {
        auto* bills = new BillViewController();
        bills->setTitle("赚佣详单");
        push(bills);
    }));
    customNavBar()->titleLabel()->setText("我的钱包");
    setupView();
}

void WalletViewController::setupView() {
    extensionView_ = new ExtensionView(view());
    extensionView_->moneyLabel()->setText(money_);
    // Called directly so the header gets its frame at once, before any layout pass.
    viewDidLayoutSubviews();
    extensionView_->setDelegate(this);
    // Tags 0 and 1 mark the two buttons; questionClick acts only on tag 1.
    ViewTag::setTag(extensionView_->moneyBtn(), 0);
    connect(extensionView_->moneyBtn(), &QPushButton::clicked, this,
            &WalletViewController::moneyBtnClick);
    ViewTag::setTag(extensionView_->balanceQuestion(), 1);
    connect(extensionView_->balanceQuestion(), &QPushButton::clicked, this,
            [this] { questionClick(extensionView_->balanceQuestion()); });
    extensionView_->show();
    if (customNavBar()) customNavBar()->raise();
}

void WalletViewController::viewDidLayoutSubviews() {
    // The header fills the view under the 64-point bar.
    if (extensionView_)
        extensionView_->setGeometry(0, look::kNavigationBarHeight, view()->width(),
                                    std::max(0, view()->height() - look::kNavigationBarHeight));
}

void WalletViewController::viewWillAppear(bool animated) {
    RootViewController::viewWillAppear(animated);
    // Balances are asked for on every appearance, including after returning from a pushed screen
    // such as the withdrawal.
    getDataFromWebWithMethodName("WalletInfo");
}

void WalletViewController::getDataFromWebWithMethodName(const QString& methodName) {
    // The method name is ignored; the path is fixed.
    Q_UNUSED(methodName);
    myUserID_ = storedText(StoredKey::kUserID);
    api_.post("User/getWalletInfo", {{"userId", JsonValue::integerValue(myUserID_)}})
        .refusalSeconds(1.5)
        .done([this](const QJsonObject& answer) { showBalances(answer); })
        .fail([] { HUDTool::showErrorOnTheWindow(RequestError::kConnectionError, 1.0); });
}

void WalletViewController::showBalances(const QJsonObject& answer) {
    // A payload that is no object tells nothing: the labels keep what they show.
    const QJsonValue payload = Envelope::payload(answer);
    // The extensionView_ test also covers an answer that arrives before setupView has built the
    // header.
    if (!payload.isObject() || !extensionView_) return;
    const QJsonObject balances = payload.toObject();
    // feeMoney fills the label whose text passGate later hands to the withdrawal screen as the
    // available balance.
    const QList<QPair<const char*, QLabel*>> fields{
        {"feeMoney", extensionView_->moneyLabel()},
        {"frozenMoney", extensionView_->balanceLabel()},
        {"auditMoney", extensionView_->auditingLabel()},
    };
    for (const auto& [key, label] : fields)
        label->setText(MoneyFormat::yuanText(MoneyFormat::fenFromValue(balances.value(key))));
}

void WalletViewController::moneyBtnClick() {
    callWechat();
}

void WalletViewController::callWechat() {
    // Here the user id is read directly as an integer, while getDataFromWebWithMethodName converts
    // stored text instead.
    const qint64 userId = storedInteger(StoredKey::kUserID);
    api_.post("User/checkWeChat", {{"userId", userId}})
        .overlay()
        .done([this](const QJsonObject& answer) { passGate(answer); })
        .fail([] { HUDTool::showErrorOnTheWindow(RequestError::kConnectionError, 1.0); });
}

void WalletViewController::passGate(const QJsonObject& answer) {
    const QJsonObject payload = Envelope::payload(answer).toObject();
    // Both states are compared as text produced by describe.
    const QString state = JsonValue::describe(payload.value("authenticationState"));
    const QString weChat = JsonValue::describe(payload.value("isWeChat"));
    // Authenticated with isWeChat "2" gives an alert. The bind action is added only when the
    // weixin scheme can be opened; otherwise the alert has just the cancel action.
    if (state == "1" && weChat == "2") {
        const bool canOpen = Application::shared().canOpenURL(kWeChatScheme);
        auto* alert = new AlertController(kAlertTitle,
                                          "您需要关注微信账号\"Tavikon\""
                                          ",点击【我的钱包】绑定账号,输入相关信息后即可提款!");
        alert->addAction("取消", AlertController::ActionStyle::Destructive);
        if (canOpen)
            alert->addAction(
                "绑定微信", AlertController::ActionStyle::Default,
                [](int, const QString&) { Application::shared().openURL(kWeChatScheme); });
        alert->show();
        return;
    }
    // Authenticated with any other isWeChat value leads to the withdrawal screen.
    if (state == "1") {
        // The balance passed on is the label's text: the last fetched feeMoney, or money_ if no
        // fetch has succeeded yet.
        const QString shown = extensionView_ ? extensionView_->moneyLabel()->text() : QString();
        auto* withdrawal = new MoneyViewController(shown);
        // minWithdrawalMoney is passed as text, and setMiniSum builds the notice from it.
        withdrawal->setMiniSum(JsonValue::describe(payload.value("minWithdrawalMoney")));
        withdrawal->setTitle("提现");
        push(withdrawal);
        return;
    }
    // States "2" and "3" each get their own alert; any other value gets the not-yet-authenticated
    // alert.
    if (state == "2")
        showAlert("您的身份认证失败,请重新认证");
    else if (state == "3")
        showAlert("我们正在审核您的身份,请耐心等待!");
    else
        showAlert("您还没有认证您的身份,请到【我的】->【个人资料认证】中进行认证");
}

void WalletViewController::showAlert(const QString& message) {
    auto* alert = new AlertController(kAlertTitle, message);
    alert->addAction("我知道了", AlertController::ActionStyle::Cancel);
    alert->show();
}

void WalletViewController::questionClick(QWidget* sender) {
    // Only the tag-1 button, the balance question, opens the help page.
    if (ViewTag::tag(sender) == 1) push(new WebViewController(helpPageAddress()));
}

void WalletViewController::billButtonClick(qint64 tag) {
    // Any tag other than the frozen row opens the review list.
    if (tag == ExtensionView::kFrozenRowTag) {
        auto* frozen = new BalanceViewController();
        frozen->setTitle("冻结余额详单");
        push(frozen);
        return;
    }
    auto* audits = new AuditingViewController();
    audits->setTitle("待审核详单");
    push(audits);
}

void WalletViewController::push(ViewController* screen) {
    // The bottom bar is hidden for every screen pushed from the wallet.
    screen->setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
}
