/*
 * Declares the frozen-balance screen, a money list configured entirely by its constructor.
 */
#pragma once
#include "wallet/MoneyListViewController.h"

// The frozen-balance list.
class BalanceViewController : public MoneyListViewController {
    Q_OBJECT
public:
    explicit BalanceViewController(QObject* parent = nullptr);
};
