#include "taskdetail/OrderDetailViewController.h"

#include <QLabel>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "shell/CustomNaviBar.h"

void OrderDetailViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(QStringLiteral("任务详情"));
    const QPointer<OrderDetailViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    nameLabel_ = new QLabel(view());
    nameLabel_->setObjectName("pnameLabel");
    nameLabel_->setTextFormat(Qt::PlainText);
    nameLabel_->setWordWrap(true);
    nameLabel_->setFont(Fonts::systemFont(17));
    QPalette palette = nameLabel_->palette();
    palette.setColor(QPalette::WindowText, colorHex::colorWithHexString("#323232"));
    nameLabel_->setPalette(palette);
    nameLabel_->setGeometry(15, 64 + 15, Screen::width() - 30, 50);
    nameLabel_->show();
}

void OrderDetailViewController::viewWillAppear(bool animated) {
    RootViewController::viewWillAppear(animated);
    nameLabel_->setText(orderModel_ ? orderModel_->pname : QString());
}
