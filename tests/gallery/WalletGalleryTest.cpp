/*
 * Captures the wallet screens against canned backend replies. Each reply is registered with
 * replyEnvelope before the screen that asks for it is passed to show with its gallery name. The
 * withdrawal form is captured empty and then again after both fields are filled. One set of twelve
 * records answers the bill, frozen and auditing list paths. The bill list is then captured once
 * more after its path is answered with an empty array.
 */
#include <QJsonArray>
#include <QLineEdit>

#include "StackGalleryTest.h"
#include "platform/TextField.h"
#include "wallet/AuditingViewController.h"
#include "wallet/BalanceViewController.h"
#include "wallet/BillViewController.h"
#include "wallet/MoneyViewController.h"
#include "wallet/WalletViewController.h"

class WalletGalleryTest : public StackGalleryTest {};

TEST_F(WalletGalleryTest, WalletWithdrawalAndTheMoneyLists) {
    backend->replyEnvelope(
        "User/getWalletInfo", "0", "",
        QJsonObject{{"feeMoney", 1234567}, {"frozenMoney", 1750}, {"auditMoney", 2700}});
    show(new WalletViewController(), "wallet");

    // The controller is built from the balance string, and setMiniSum sets the minimum as a string
    // too.
    auto* withdrawal = new MoneyViewController("12345.67");
    withdrawal->setMiniSum("1000");
    show(withdrawal, "wallet_withdrawal");
    withdrawal->textField1()->setText("100.5");
    withdrawal->textField2()->setText("secret");
    EXPECT_FALSE(saveToGallery(window, "wallet_withdrawal_filled").isEmpty());

    QJsonArray records;
    // Twelve records. Their day numbers count down from 12 to 01, padded to two digits. The type
    // alternates on each record, and every record whose index is divisible by three gets the
    // longer business name. The amount is 500 plus i times 1371, so the last record holds 500 + 11
    // × 1371 = 15581.
    for (int i = 0; i < 12; ++i)
        records.append(QJsonObject{
            {"happenTime",
             QString("2026-12-%1 10:2%2:00").arg(12 - i, 2, 10, QChar('0')).arg(i % 10)},
            {"subTime", QString("2026-12-%1 08:00:00").arg(12 - i, 2, 10, QChar('0'))},
            {"type", i % 2 ? "团队分成" : "任务佣金"},
            {"caseNbr", QString("GD2026%1").arg(1000 + i)},
            {"busiName", i % 3 ? "门店海报张贴" : "新品试吃推广活动"},
            {"money", 500 + i * 1371}});
    // The same records answer all three list paths, so the three captures differ only in how each
    // screen lays them out.
    for (const char* path :
         {"User/getMyCommList", "User/getFrozenMoneyList", "User/getAuditMoneyList"})
        backend->replyEnvelope(path, "0", "", records);
    show(new BillViewController(), "wallet_bill_list");
    show(new BalanceViewController(), "wallet_frozen_list");
    show(new AuditingViewController(), "wallet_audit_list");
    // Replaces the earlier reply for the bill path with an empty array, so the next bill list is
    // drawn with no records.
    backend->replyEnvelope("User/getMyCommList", "0", "", QJsonArray());
    show(new BillViewController(), "wallet_bill_list_empty");
}
