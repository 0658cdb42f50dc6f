#include "messages/MessageListViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

void MessageListViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("消息中心");
    const QPointer<MessageListViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
