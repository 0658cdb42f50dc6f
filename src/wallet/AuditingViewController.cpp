/*
 * Configures the shared money-list screen for amounts under review: its title, the list endpoint,
 * four column headings, the audit cell style and an empty last text.
 */
#include "wallet/AuditingViewController.h"

#include "wallet/MoneyCell.h"

AuditingViewController::AuditingViewController(QObject* parent)
    : MoneyListViewController({"待审核详单",
                               "User/getAuditMoneyList",
                               {"日期", "工单编号", "业务", "金额"},
                               MoneyCell::Audit,
                               QString()},
                              parent) {}
