#pragma once
#include "shell/RootViewController.h"

// The first step of the registration wizard, titled after the chosen role; its close
// button leaves the wizard.
class PersonNameViewController : public RootViewController {
    Q_OBJECT
public:
    explicit PersonNameViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;
    // "个人注册" for 0, "团队注册" for 1, "我是雇主" for any other role index.
    static QString titleForID(qint32 id);
};
