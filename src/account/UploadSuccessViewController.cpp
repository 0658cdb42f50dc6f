#include "account/UploadSuccessViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

UploadSuccessViewController::UploadSuccessViewController(QObject* parent)
    : RootViewController(parent) {}

void UploadSuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("实名认证");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("实名认证");
    QPointer<UploadSuccessViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
