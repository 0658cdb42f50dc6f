#include "account/AuthSuccessViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

AuthSuccessViewController::AuthSuccessViewController(QObject* parent)
    : RootViewController(parent) {}

void AuthSuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("实名认证");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("实名认证");
    QPointer<AuthSuccessViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
