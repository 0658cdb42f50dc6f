#include "account/AccountBar.h"

#include <QLabel>
#include <QPointer>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"

void AccountBar::creatWithBack(RootViewController* screen, const QString& title) {
    screen->setTitle(title);
    if (NavigationController* navigation = screen->navigationController())
        navigation->setNavigationBarHidden(true);
    screen->creatCustomNaviBar();
    screen->customNavBar()->titleLabel()->setText(title);
    QPointer<RootViewController> self(screen);
    screen->customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
