#include "account/FeedbackViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"

FeedbackViewController::FeedbackViewController(QObject* parent) : RootViewController(parent) {}

void FeedbackViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("意见反馈");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("意见反馈");
    QPointer<FeedbackViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}
