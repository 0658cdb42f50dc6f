#include "account/AuthenticationViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

AuthenticationViewController::AuthenticationViewController(QObject* parent)
    : RootViewController(parent) {}

void AuthenticationViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("实名认证");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("实名认证");
    QPointer<AuthenticationViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
