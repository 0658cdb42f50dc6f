#pragma once
#include "wallet/MoneyListViewController.h"

// The list of amounts under review, by work order.
class AuditingViewController : public MoneyListViewController {
    Q_OBJECT
public:
    explicit AuditingViewController(QObject* parent = nullptr);
};
