#include "registration/RegistViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Fonts.h"

RegistViewController::RegistViewController(QObject* parent) : RegistRootViewController(parent) {}

QString RegistViewController::stepTitle(qint64 step) {
    switch (step) {
        case 1:
            return "输入验证码";
        case 2:
            return "设置密码";
        default:
            return "输入手机号";
    }
}

void RegistViewController::viewDidLoad() {
    RegistRootViewController::viewDidLoad();
    setTitle("注册");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("注册");
    QPointer<RegistViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });

    auto* heading = new QLabel(stepTitle(currentStepIndex()), view());
    heading->setObjectName("stepTitle");
    heading->setFont(Fonts::systemFont(17));
    heading->setGeometry(15, 84, Screen::width() - 30, 30);
}
