#include "mytasks/OrderTableViewController.h"

#include <QLabel>
#include <QPointer>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

void OrderTableViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(orderName_);
    const QPointer<OrderTableViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
