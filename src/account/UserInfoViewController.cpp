#include "account/UserInfoViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

UserInfoViewController::UserInfoViewController(QObject* parent) : RootViewController(parent) {}

void UserInfoViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("我的个人资料");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("我的个人资料");
    QPointer<UserInfoViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
