#include "registration/PersonNameViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

QString PersonNameViewController::titleForID(qint32 id) {
    switch (id) {
        case 0:
            return "个人注册";
        case 1:
            return "团队注册";
        default:
            return "我是雇主";
    }
}

void PersonNameViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(titleForID(ID()));
    const QPointer<PersonNameViewController> self(this);
    customNavBar()->creatCloseButtonWithBlock([self] {
        if (!self) return;
        if (QWidget* focused = self->view()->focusWidget()) focused->clearFocus();
        if (NavigationController* navigation = self->navigationController())
            navigation->dismissViewController(true);
        else
            self->dismissViewController(true);
    });
}
