#include "teams/InviteWayViewController.h"

#include <QLabel>

#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"

InviteWayViewController::InviteWayViewController(QObject* parent) : RootViewController(parent) {}

void InviteWayViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    navigationgBar();
    setUI();
}

void InviteWayViewController::navigationgBar() {
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("团队注册");
}

void InviteWayViewController::setUI() {
    const int W = Screen::width();
    auto* prompt = new QLabel("您的团队需要成员,请邀请您的团队成员加入进来吧", view());
    prompt->setObjectName("promptLabel");
    prompt->setFont(Fonts::systemFont(20));
    prompt->setStyleSheet("color: #545454; background: transparent;");
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    prompt->setFixedWidth(300);
    prompt->adjustSize();
    prompt->move((W - 300) / 2, 64 + 41);
    prompt->show();

    auto* done = new QPushButton("完成", view());
    done->setObjectName("doneButton");
    done->setFocusPolicy(Qt::NoFocus);
    done->setStyleSheet("QPushButton { color: white; border: none; background: #ff7403; }");
    done->setGeometry(0, Screen::height() - 50, W, 50);
    connect(done, &QPushButton::clicked, this, [this] { nextStep(); });
    done->show();
    doneButton_ = done;
}

void InviteWayViewController::nextStep() {
    alertView();
}

void InviteWayViewController::alertView() {
    auto* alert = new VTAlertView("温馨提示", "如果当前团队下成员小于2人,会导致\n无法接单", 1, 2,
                                  view(), {"我已邀请", "取消"});
    alert->setButtonColor(colorHex::colorWithHexString("#909090"), 0);
    alert->setButtonColor(colorHex::colorWithHexString("#ff7500"), 1);
    const QPointer<InviteWayViewController> self(this);
    alert->showWithCompletion([self](VTAlertView*, qint64 index) {
        if (self && index == 0) self->finish();
    });
}

void InviteWayViewController::finish() {
    ApplicationDelegate* delegate = Application::shared().delegate();
    Window* window = delegate ? delegate->window() : nullptr;
    ViewController* root = window ? window->rootViewController() : nullptr;
    const QPointer<InviteWayViewController> self(this);
    NotificationCenter::defaultCenter().post(
        root && root->inherits("VTTabbarController") ? "dismissView" : "ChangeRoot");
    if (!self) return;
    if (NavigationController* navigation = navigationController())
        navigation->dismissViewController(true);
}
