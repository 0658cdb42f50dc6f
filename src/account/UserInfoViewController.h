#pragma once
#include <QString>

#include "shell/RootViewController.h"

// The user's own profile ("我的个人资料"); this cut shows its bar, whose back button leaves.
class UserInfoViewController : public RootViewController {
    Q_OBJECT
public:
    explicit UserInfoViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
};
