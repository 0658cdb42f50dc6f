/*
 * Drives the wallet screen pushed on the fixture's stack, setting the test backend's replies for
 * User/getWalletInfo and User/checkWeChat before each action. The tests check how the three header
 * balances are formatted from cents, and that refusals and failures leave the labels alone and
 * raise toasts. They also check the withdrawal gate's alerts, the screen and title each entry
 * pushes, and creating screens by name. The last test checks that popping the wallet while a
 * balance request is pending shows nothing later. open() keeps the screen in a QPointer, so a test
 * can see when it has been deleted.
 */
#include <QJsonArray>
#include <QPushButton>

#include "app/ScreenRegistry.h"
#include "messages/MessageListViewController.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/TextField.h"
#include "shell/CustomNaviBar.h"
#include "shell/WebView.h"
#include "shell/WebViewController.h"
#include "support/Toasts.h"
#include "wallet/AuditingViewController.h"
#include "wallet/BalanceViewController.h"
#include "wallet/BillViewController.h"
#include "wallet/ExtensionView.h"
#include "wallet/MoneyViewController.h"
#include "wallet/WalletFixture.h"
#include "wallet/WalletViewController.h"

using backend::Response;

class WalletViewControllerTest : public WalletFixture {
protected:
    WalletViewController* open() {
        wallet = push(new WalletViewController());
        return wallet;
    }
    QStringList shownBalances() const {
        // The labels are read in the order available, frozen, auditing, which is the order of each
        // case's expected list.
        ExtensionView* header = wallet->extensionView();
        return {header->moneyLabel()->text(), header->balanceLabel()->text(),
                header->auditingLabel()->text()};
    }
    // Every alert parented under the window is counted, so a test must wait for one to close
    // before checking for the next.
    QList<AlertController*> alerts() const { return window->findChildren<AlertController*>(); }

    QPointer<WalletViewController> wallet;
};

TEST_F(WalletViewControllerTest, BalancesShowInYuanExactlyWhateverTheirType) {
    struct Case {
        QJsonObject balances;
        QStringList shown;
    };
    // Values are read as cents: 1234 or "1234" shows 12.34 and -5 shows -0.05. Null, absent and
    // "abc" show 0.00, and 12.9 shows 0.12, so fractions are dropped. 1677721601 must stay exact
    // to show 16777216.01. Values past the qint64 range clamp to its limits, 9223372036854775807
    // and -9223372036854775808 cents.
    const Case cases[] = {
        {{{"feeMoney", 1234}, {"frozenMoney", 0}, {"auditMoney", 50}}, {"12.34", "0.00", "0.50"}},
        {{{"feeMoney", "1234"}, {"frozenMoney", QJsonValue()}}, {"12.34", "0.00", "0.00"}},
        {{{"feeMoney", -5}, {"frozenMoney", "abc"}, {"auditMoney", "-1999"}},
         {"-0.05", "0.00", "-19.99"}},
        {{{"feeMoney", qint64(1000000000000)},
          {"frozenMoney", qint64(1677721601)},
          {"auditMoney", 12.9}},
         {"10000000000.00", "16777216.01", "0.12"}},
        {{{"feeMoney", "99999999999999999999"}, {"frozenMoney", 1e30}, {"auditMoney", -1e30}},
         {"92233720368547758.07", "92233720368547758.07", "-92233720368547758.08"}},
    };
    // Here retCode is the string "0", while the loop uses the number 0, so both forms count as
    // success; the empty object leaves the labels as they were at start.
    backend->replyEnvelope("User/getWalletInfo", "0", "", QJsonObject());
    open();
    // Until the first answer the available balance is empty and the others read 0.00.
    EXPECT_EQ(shownBalances(), (QStringList{"", "0.00", "0.00"}));
    ASSERT_TRUE(waitForCalls("User/getWalletInfo", 1));
    // The stored string ID "42" goes out as the number 42.
    EXPECT_EQ(backend->lastApiBody("User/getWalletInfo"), (QJsonObject{{"userId", 42}}));
    for (const Case& c : cases) {
        // Clearing the log makes waitForCalls(..., 1) wait for this case's own request rather than
        // an earlier one.
        backend->clearLog();
        backend->replyEnvelope("User/getWalletInfo", 0, "", c.balances);
        // Every appearance asks again: open the frozen list and come back.
        ui::tap(wallet->extensionView()->frozenRow());
        ASSERT_TRUE(top<BalanceViewController>());
        // Popping back makes the wallet appear again, and that sends the request this case's reply
        // answers.
        navigation->popViewController(false);
        ASSERT_TRUE(waitForCalls("User/getWalletInfo", 1));
        // The message names the feeMoney input, so a failing case can be picked out.
        EXPECT_EQ(shownBalances(), c.shown)
            << c.balances.value("feeMoney").toVariant().toString().toStdString();
    }
}

TEST_F(WalletViewControllerTest, RefusedOrFailedBalancesKeepTheLabels) {
    struct Case {
        Response answer;
        QStringList toasts;
    };
    Response dropped;
    dropped.dropConnection = true;
    // Code 7 raises its own message as a toast. A success whose retObj is null or an array raises
    // no toast and changes nothing. A dropped connection raises the network-error toast.
    const Case cases[] = {
        {Response::envelope(7, "账户异常"), {"账户异常"}},
        {Response::envelope("0", "", QJsonValue()), {}},
        {Response::envelope("0", "", QJsonArray{1, 2}), {}},
        {dropped, {"连接错误，请检查您的网络连接设置！"}},
    };
    backend->replyEnvelope(
        "User/getWalletInfo", "0", "",
        QJsonObject{{"feeMoney", 100}, {"frozenMoney", 200}, {"auditMoney", 300}});
    open();
    ASSERT_TRUE(waitForCalls("User/getWalletInfo", 1));
    for (const Case& c : cases) {
        backend->clearLog();
        backend->reply("User/getWalletInfo", c.answer);
        // Calling viewWillAppear directly asks for the balances again without any navigation.
        wallet->viewWillAppear(false);
        ASSERT_TRUE(waitForCalls("User/getWalletInfo", 1));
        // Events run once more so the reply's handling has finished before the labels are read.
        ui::processEvents();
        // The labels still show the first answer: 100, 200 and 300 cents.
        EXPECT_EQ(shownBalances(), (QStringList{"1.00", "2.00", "3.00"}));
        EXPECT_EQ(ui::toasts(), c.toasts);
        // Toasts are forgotten so the next case sees only its own.
        ui::forgetToasts();
    }
}

TEST_F(WalletViewControllerTest, TheGateOpensTheWithdrawalOnlyForAVerifiedUserWithWeChat) {
    struct Case {
        QJsonValue state;
        QJsonValue weChat;
        QString alert;  // empty: the withdrawal opens
    };
    const QString notVerified = "您还没有认证您的身份,请到【我的】->【个人资料认证】中进行认证";
    // State "1" (string or number) opens the withdrawal when isWeChat is "1" or absent. States "2"
    // and "3" each have their own message, even when isWeChat is "2", so the state is checked
    // before WeChat. Any other or absent state gets notVerified. A verified user with isWeChat "2"
    // gets the binding alert.
    const Case cases[] = {
        {"1", "1", ""},
        {1, QJsonValue::Undefined, ""},
        {"2", "1", "您的身份认证失败,请重新认证"},
        {"3", "2", "我们正在审核您的身份,请耐心等待!"},
        {"0", "1", notVerified},
        {"9", "1", notVerified},
        {QJsonValue::Undefined, "1", notVerified},
        {"1", "2",
         "您需要关注微信账号\"Tavikon\",点击【我的钱包】绑定账号,输入相关信息后即可提款!"},
    };
    backend->replyEnvelope("User/getWalletInfo", "0", "", QJsonObject{{"feeMoney", 1234}});
    open();
    ASSERT_TRUE(waitForCalls("User/getWalletInfo", 1));
    for (const Case& c : cases) {
        // minWithdrawalMoney reaches the withdrawal screen as its miniSum, "1000".
        QJsonObject gate{{"minWithdrawalMoney", 1000}};
        if (!c.state.isUndefined()) gate.insert("authenticationState", c.state);
        if (!c.weChat.isUndefined()) gate.insert("isWeChat", c.weChat);
        backend->clearLog();
        backend->replyEnvelope("User/checkWeChat", "0", "", gate);
        ui::tap(wallet->extensionView()->moneyBtn());
        ASSERT_TRUE(waitForCalls("User/checkWeChat", 1));
        EXPECT_EQ(backend->lastApiBody("User/checkWeChat"), (QJsonObject{{"userId", 42}}));
        if (c.alert.isEmpty()) {
            auto* withdrawal = top<MoneyViewController>();
            ASSERT_TRUE(withdrawal);
            EXPECT_EQ(withdrawal->title(), "提现");
            EXPECT_EQ(withdrawal->miniSum(), "1000");
            // The available amount 12.34 comes from the feeMoney 1234 answered when the wallet
            // opened.
            EXPECT_EQ(withdrawal->textField1()->placeholderText(), "当前可取金额12.34(元)");
            EXPECT_TRUE(alerts().isEmpty());
            navigation->popViewController(false);
            // Popping makes the wallet reload its balances; waiting here keeps that request from
            // overlapping the next case.
            ASSERT_TRUE(waitForCalls("User/getWalletInfo", 1));
            continue;
        }
        ASSERT_EQ(alerts().size(), 1);
        AlertController* alert = alerts().first();
        EXPECT_EQ(alert->title(), "Tavik");
        EXPECT_EQ(alert->message(), c.alert);
        EXPECT_EQ(navigation->topViewController(), wallet);
        // Only the verified user without WeChat bound gets a two-action alert.
        const bool binding = c.weChat == QJsonValue("2") && c.state == QJsonValue("1");
        ASSERT_EQ(alert->actions().size(), binding ? 2 : 1);
        if (binding) {
            EXPECT_EQ(alert->actions()[0].title, "取消");
            EXPECT_EQ(alert->actions()[1].title, "绑定微信");
            alert->tapAction(1);
            EXPECT_EQ(Application::shared().openedURLs().last(), QUrl("weixin://"));
        } else {
            EXPECT_EQ(alert->actions()[0].title, "我知道了");
            alert->tapAction(0);
        }
        ASSERT_TRUE(ui::waitUntil([&] { return alerts().isEmpty(); }));
    }
}

TEST_F(WalletViewControllerTest, ARefusedOrFailedGateOpensNothing) {
    Response dropped;
    dropped.dropConnection = true;
    const QPair<Response, QString> cases[] = {
        {Response::envelope(3, "请稍后再试"), "请稍后再试"},
        {dropped, "连接错误，请检查您的网络连接设置！"},
    };
    open();
    for (const auto& [answer, toast] : cases) {
        ui::forgetToasts();
        backend->clearLog();
        backend->reply("User/checkWeChat", answer);
        ui::tap(wallet->extensionView()->moneyBtn());
        ASSERT_TRUE(waitForCalls("User/checkWeChat", 1));
        // The toast comes only after the answer arrives, so it is waited for rather than checked
        // at once.
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(toast); }));
        EXPECT_EQ(navigation->topViewController(), wallet);
        EXPECT_TRUE(alerts().isEmpty());
    }
}

TEST_F(WalletViewControllerTest, EachEntryOpensItsScreenUnderItsTitle) {
    open();
    struct Case {
        std::function<void()> tap;
        std::function<bool()> opened;
        QString title;
    };
    // The frozen row is tapped at a point away from its center to show the whole row responds. The
    // question button opens a web screen under the same title the gate's alerts use.
    const Case cases[] = {
        {[&] { ui::tap(wallet->customNavBar()->findChild<QPushButton*>("billButton")); },
         [&] { return top<BillViewController>() != nullptr; }, "赚佣详单"},
        {[&] { ui::tapAt(wallet->extensionView()->frozenRow(), QPoint(200, 25)); },
         [&] { return top<BalanceViewController>() != nullptr; }, "冻结余额详单"},
        {[&] { ui::tap(wallet->extensionView()->auditRow()); },
         [&] { return top<AuditingViewController>() != nullptr; }, "待审核详单"},
        {[&] { ui::tap(wallet->extensionView()->balanceQuestion()); },
         [&] { return top<WebViewController>() != nullptr; }, "Tavik"},
    };
    for (const Case& c : cases) {
        c.tap();
        ASSERT_TRUE(c.opened()) << c.title.toStdString();
        EXPECT_EQ(navigation->topViewController()->title(), c.title);
        // Every screen the wallet pushes hides the bottom bar.
        EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed());
        navigation->popViewController(false);
        // Each case starts from the wallet again, so a leftover screen would make the next tap
        // miss.
        ASSERT_EQ(navigation->topViewController(), wallet);
    }
}

TEST_F(WalletViewControllerTest, TheMyTabMakesTheWalletAndTheMessageListByName) {
    // Registration must come before creating by name. The unique_ptrs own the made screens because
    // no stack holds them.
    ScreenRegistry::registerScreens();
    std::unique_ptr<ViewController> made(ClassRegistry::create("WalletViewController"));
    EXPECT_TRUE(qobject_cast<WalletViewController*>(made.get()));
    std::unique_ptr<ViewController> messages(ClassRegistry::create("MessageListViewController"));
    EXPECT_TRUE(qobject_cast<MessageListViewController*>(messages.get()));
}

// Leaving the wallet while its balances are on the way ends their request with the screen:
// the refusal that comes later shows nothing and reaches no gone screen.
TEST_F(WalletViewControllerTest, LeavingEndsTheBalancesRequestWithTheScreen) {
    // The refusal is delayed 300 ms so it arrives only after the screen is gone.
    Response late = Response::envelope(7, "账户异常");
    late.delayMs = 300;
    backend->reply("User/getWalletInfo", late);
    open();
    // An exact count of 1 shows the request was sent before the pop.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/getWalletInfo") == 1; }));
    navigation->popViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return wallet.isNull(); }));
    // No HUD may be left counted once the screen that showed it is gone.
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    // Longer than the answer takes to come.
    Response marker = Response::envelope(0);
    marker.delayMs = 400;
    backend->reply("Frame/marker", marker);
    bool markerDone = false;
    // The marker is sent after the pop and takes 400 ms, so by the time it finishes the 300 ms
    // refusal has already arrived.
    VTNetworkingTool::sharedInstance()->post("Frame/marker", {}, false,
                                             [&](const QJsonObject&) { markerDone = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return markerDone; }));
    ui::processEvents();
    // The refusal's message must not have appeared as a toast.
    EXPECT_TRUE(ui::toasts().isEmpty());
    EXPECT_EQ(top<ViewController>(), root.data());
}
