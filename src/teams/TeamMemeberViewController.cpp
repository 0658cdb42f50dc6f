#include "teams/TeamMemeberViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

void TeamMemeberViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    const QPointer<TeamMemeberViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    customNavBar()->titleLabel()->setText(QStringLiteral("团队成员"));
}
