/*
 * Configures the shared money-list screen for frozen balances: its title,
 * "User/getFrozenMoneyList", four column headings, the frozen cell style and an empty last text.
 */
#include "wallet/BalanceViewController.h"

#include "wallet/MoneyCell.h"

BalanceViewController::BalanceViewController(QObject* parent)
    : MoneyListViewController({"冻结余额详单",
                               "User/getFrozenMoneyList",
                               {"日期", "冻结源", "业务", "冻结余额"},
                               MoneyCell::Frozen,
                               QString()},
                              parent) {}
