#include "teams/TeamDetailViewController.h"

#include <QLabel>
#include <QPointer>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

void TeamDetailViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(teamName_);
    const QPointer<TeamDetailViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
