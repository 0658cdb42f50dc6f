#include "teams/MethodViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

void MethodViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    const QPointer<MethodViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    customNavBar()->titleLabel()->setText(QStringLiteral("成员邀请"));
}
