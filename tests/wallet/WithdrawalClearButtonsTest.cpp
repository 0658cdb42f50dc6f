/*
 * Reaches the withdrawal screen through the signed-in tab screens by tapping: the first row of the
 * list, then the wallet's withdraw button. The backend replies are set so the gate opens for a
 * verified user with WeChat bound. The tests then check that only the field with focus shows its
 * clear button, including while a right-click menu is open over it.
 */
#include <QApplication>
#include <QTest>

#include "account/SignedInTabs.h"
#include "platform/TableCell.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "support/ClearButton.h"
#include "wallet/ExtensionView.h"
#include "wallet/MoneyViewController.h"
#include "wallet/WalletViewController.h"

// The withdrawal as the user reaches it: 我的 -> 我的钱包 -> 提现.
class WithdrawalClearButtonsTest : public SignedInTabsTest {
protected:
    void SetUp() override {
        SignedInTabsTest::SetUp();
        backend->replyEnvelope("User/GetDetailUsrMsg", "0", "",
                               QJsonObject{{"usrName", "张三"}, {"walletBalance", 123.45}});
        backend->replyEnvelope("User/getWalletInfo", "0", "", QJsonObject{{"feeMoney", 12345}});
        backend->replyEnvelope(
            "User/checkWeChat", "0", "",
            QJsonObject{
                {"authenticationState", "1"}, {"isWeChat", "1"}, {"minWithdrawalMoney", 1000}});
    }

    MoneyViewController* openWithdrawal() {
        install();
        // Each missing step returns null, so a test needs to assert on only one pointer.
        if (!my) return nullptr;
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        auto* wallet = qobject_cast<WalletViewController*>(top());
        if (!wallet) return nullptr;
        ui::tapOnWindow(wallet->extensionView()->moneyBtn());
        // The gate is answered asynchronously, so the withdrawal screen is waited for.
        ui::waitUntil([&] { return qobject_cast<MoneyViewController*>(top()) != nullptr; });
        return qobject_cast<MoneyViewController*>(top());
    }
};

TEST_F(WithdrawalClearButtonsTest, OnlyTheFieldBeingEditedShowsItsClearButton) {
    MoneyViewController* screen = openWithdrawal();
    ASSERT_NE(screen, nullptr);
    expectClearButtonOnlyWhileEditing(screen->textField1(), "100.5", screen->textField2(),
                                      "secret1");
}

// The edit menu opened over a field takes the focus only while it is up: the field stays the
// one being edited, with its button, and the other field's button does not come back.
TEST_F(WithdrawalClearButtonsTest, TheEditMenuKeepsTheButtonOfTheFieldBeingEdited) {
    MoneyViewController* screen = openWithdrawal();
    ASSERT_NE(screen, nullptr);
    TextField* amount = screen->textField1();
    TextField* password = screen->textField2();
    // The password gets text first and then loses focus to the amount, so its button must stay
    // hidden even though it has text.
    ui::tapOnWindow(password);
    ui::type(password, "secret1");
    ui::tapOnWindow(amount);
    ui::type(amount, "100.5");
    ASSERT_TRUE(ui::waitUntil([&] { return clearButtonShown(amount); }));

    // A right click on the amount field opens its edit menu as a popup that takes the focus.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      ui::frameInWindow(amount).center());
    ASSERT_TRUE(ui::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_TRUE(clearButtonShown(amount));
    EXPECT_FALSE(clearButtonShown(password));

    QApplication::activePopupWidget()->close();
    // Closing the menu hands the focus back to the amount field, and its button must still be the
    // only one shown.
    ASSERT_TRUE(ui::waitUntil([&] { return amount->hasFocus(); }));
    EXPECT_TRUE(clearButtonShown(amount));
    EXPECT_FALSE(clearButtonShown(password));
}
