#include "account/LoginViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/CredentialStore.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/StringMD5.h"
#include "services/VTLoginTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootScreens.h"
#include "shell/VTTabbarController.h"

namespace {
QLineEdit* makeField(QWidget* parent, const QString& name, const QString& placeholder, int y) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFont(Fonts::systemFont(15));
    field->setGeometry(15, y, Screen::width() - 30, 44);
    field->setStyleSheet(
        "QLineEdit { background: white; border: 1px solid #e0e0e0; border-radius: 3px;"
        " padding-left: 10px; }");
    return field;
}
}  // namespace

LoginViewController::LoginViewController(QObject* parent) : RootViewController(parent) {}

void LoginViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("登录");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("登录");
    QPointer<LoginViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });

    mobileField_ = makeField(view(), "mobileField", "请输入手机号", 84);
    passwordField_ = makeField(view(), "passwordField", "请输入密码", 138);
    passwordField_->setEchoMode(QLineEdit::Password);

    loginButton_ = new QPushButton("登录", view());
    loginButton_->setObjectName("loginButton");
    loginButton_->setFont(Fonts::systemFont(16));
    loginButton_->setGeometry(15, 212, Screen::width() - 30, 44);
    loginButton_->setStyleSheet(
        "QPushButton { color: white; background-color: #FF7403; border-radius: 3px; }"
        "QPushButton:disabled { background-color: #FFB27A; }");
    connect(loginButton_, &QPushButton::clicked, this, &LoginViewController::loginClick);
    connect(passwordField_, &QLineEdit::returnPressed, this, &LoginViewController::loginClick);

    NotificationCenter::defaultCenter().addObserver(this, "ChangeRoot",
                                                    [](const Notification&) { changeRoot(); });
}

void LoginViewController::loginClick() {
    if (!loginButton_->isEnabled()) return;
    const QString account = mobileField_->text().trimmed();
    const QString password = passwordField_->text();
    if (account.isEmpty()) {
        HUDTool::showErrorOnTheWindow("请输入手机号", 1.5);
        return;
    }
    if (password.isEmpty()) {
        HUDTool::showErrorOnTheWindow("请输入密码", 1.5);
        return;
    }
    loginButton_->setEnabled(false);
    const QString digest = stringMD5::md5StringWithString(password);
    QPointer<LoginViewController> self(this);
    VTLoginTool::shareLoginTool()->LoginWithAccountDigest(
        account, digest,
        [self, account, digest](const QString& userId) {
            if (self) self->didSignIn(userId, account, digest);
        },
        [self](const QString& message) {
            if (self) self->didFail(message);
        },
        true);
}

void LoginViewController::didSignIn(const QString& userId, const QString& account,
                                    const QString& passwordDigest) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(userId, "userID");
    defaults.setObject(account, "userAccount");
    CredentialStore::setPasswordDigest(passwordDigest);
    defaults.setObject("YES", "isOnline");
    defaults.synchronize();
    setNotikAlias(true);
    changeRoot();
}

void LoginViewController::didFail(const QString& message) {
    loginButton_->setEnabled(true);
    QString text = message;
    if (message == VTLoginTool::kConnectError)
        text = UserDefaults::standardUserDefaults().stringForKey("kNetStatus") == "NO"
                   ? "网络连接已断开"
                   : "连接失败";
    if (!text.isEmpty()) HUDTool::showErrorOnTheWindow(text, 1.5);
}

void LoginViewController::changeRoot() {
    Window* window = RootScreens::appWindow();
    if (window && !qobject_cast<VTTabbarController*>(window->rootViewController()))
        RootScreens::showTabBar();
}
