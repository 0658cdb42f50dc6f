#include "account/PWEditSuccessViewController.h"

#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"

namespace {
QLabel* makeLabel(QWidget* parent, const QString& name, int fontSize, const char* color,
                  const QRect& frame) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Fonts::systemFont(fontSize));
    label->setStyleSheet(QString("color: %1;").arg(color));
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}
}  // namespace

PWEditSuccessViewController::PWEditSuccessViewController(QObject* parent)
    : RootViewController(parent) {}

void PWEditSuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    QWidget* root = view();
    const int w = Screen::width();
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, colorHex::colorWithHexString("#FFFFFF"));
    root->setPalette(palette);

    naviBar_ = new QWidget(root);
    naviBar_->setObjectName("naviBar");
    naviBar_->setGeometry(0, 0, w, 64);
    QPalette barPalette = naviBar_->palette();
    barPalette.setColor(QPalette::Window, colorHex::colorWithHexString("#FF7403"));
    naviBar_->setPalette(barPalette);
    naviBar_->setAutoFillBackground(true);
    auto* title = makeLabel(naviBar_, "naviTitle", 18, "#FFFFFF", QRect(60, 20, w - 120, 44));
    title->setText("修改密码");
    closeButton_ = new QPushButton(naviBar_);
    closeButton_->setObjectName("closeButton");
    closeButton_->setGeometry(w - 54, 20, 44, 44);
    closeButton_->setIcon(AppImages::imageNamed("Close"));
    closeButton_->setIconSize(QSize(20, 20));
    closeButton_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    connect(closeButton_, &QPushButton::clicked, this, &PWEditSuccessViewController::closeBtnClick);

    messageLabel_ = makeLabel(root, "MessageLabel", 20, "#404040", QRect(20, 124, w - 40, 30));
    messageLabel_->setText("密码修改成功");
    subMessageLabel_ =
        makeLabel(root, "subMessageLabel", 14, "#646464", QRect(20, 160, w - 40, 24));
    subMessageLabel_->setText("下次登录请使用新密码");
    accountLabel_ = makeLabel(root, "accountLabel", 14, "#909090", QRect(20, 214, w - 40, 22));
    accountLabel_->setText(
        QString("账户信息:%1")
            .arg(UserDefaults::standardUserDefaults().stringForKey("userAccount")));
    pwLabel_ = makeLabel(root, "pwLabel", 14, "#909090", QRect(20, 240, w - 40, 22));
    pwLabel_->setText("账户密码:已更新");
}

void PWEditSuccessViewController::closeBtnClick() {
    if (!closeCallBack_) return;
    const std::function<void()> block = closeCallBack_;
    dismissViewController(false, block);
}
