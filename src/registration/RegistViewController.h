#pragma once
#include "registration/RegistRootViewController.h"
#include "shell/CustomNaviBar.h"

// The account-creation screen; its step (0 the mobile number, 1 the SMS code, 2 the
// generated password) is chosen before it is pushed. This cut shows the step under the
// orange bar, whose back button leaves the screen.
class RegistViewController : public RegistRootViewController {
    Q_OBJECT
public:
    explicit RegistViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // The heading of a step.
    static QString stepTitle(qint64 step);
};
