#include "account/MyViewController.h"

#include <QLabel>
#include <QPushButton>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "services/Fonts.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr int kAvatar = 70;
}  // namespace

MyViewController::MyViewController(QObject* parent) : RootViewController(parent) {}

void MyViewController::viewDidLoad() {
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    RootViewController::viewDidLoad();
    setTitle("我的");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("我的");

    const int width = Screen::width();
    auto* header = new QWidget(view());
    header->setObjectName("myHeader");
    header->setGeometry(0, 64, width, 140);
    header->setStyleSheet("#myHeader { background-color: #FF7403; }");

    avatarButton_ = new QPushButton("我", header);
    avatarButton_->setObjectName("avatarButton");
    avatarButton_->setGeometry(20, (140 - kAvatar) / 2, kAvatar, kAvatar);
    avatarButton_->setFont(Fonts::boldSystemFont(24));
    avatarButton_->setStyleSheet(QString("QPushButton { color: #FF7403; background: white;"
                                         " border-radius: %1px; }")
                                     .arg(kAvatar / 2));
    connect(avatarButton_, &QPushButton::clicked, this, &MyViewController::avatarClick);

    accountLabel_ =
        new QLabel(UserDefaults::standardUserDefaults().stringForKey("userAccount"), header);
    accountLabel_->setObjectName("accountLabel");
    accountLabel_->setFont(Fonts::systemFont(17));
    accountLabel_->setStyleSheet("color: white;");
    accountLabel_->setGeometry(20 + kAvatar + 15, (140 - 24) / 2, width - kAvatar - 55, 24);

    messageButton_ = new QPushButton("消息", customNavBar());
    messageButton_->setObjectName("messageButton");
    messageButton_->setFont(Fonts::systemFont(15));
    messageButton_->setFlat(true);
    messageButton_->setStyleSheet("QPushButton { color: white; border: none; }");
    messageButton_->setGeometry(width - 60, 20, 50, 44);
    messageButton_->show();
    connect(messageButton_, &QPushButton::clicked, this, &MyViewController::messageClick);
}

void MyViewController::restartColorEggCount() {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject("0", "ColorEggCount");
    defaults.synchronize();
}

void MyViewController::avatarClick() {
    restartColorEggCount();
}

void MyViewController::messageClick() {
    restartColorEggCount();
    pushMsgListController();
}
