/*
 * Builds the password-changed notice from NoticeViews: a titled bar with a close button at its
 * right, a success message, a hint to sign in with the new password, and the stored account.
 * Closing dismisses the screen without animation and passes along the close callback.
 */
#include "account/PWEditSuccessViewController.h"

#include "account/NoticeViews.h"
#include "platform/Screen.h"
#include "services/AppKeys.h"
#include "services/Look.h"

PWEditSuccessViewController::PWEditSuccessViewController(QObject* parent)
    : RootViewController(parent) {}

void PWEditSuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    QWidget* root = view();
    const int w = Screen::width();
    naviBar_ = NoticeViews::page(root, "修改密码");
    closeButton_ = NoticeViews::imageButton(naviBar_, "closeButton", "Close",
                                            QRect(w - 54, 20, 44, 44), QSize(20, 20));
    connect(closeButton_, &QPushButton::clicked, this, &PWEditSuccessViewController::closeBtnClick);

    messageLabel_ =
        NoticeViews::label(root, "MessageLabel", 20, look::kTitleText, QRect(20, 124, w - 40, 30));
    messageLabel_->setText("密码修改成功");
    subMessageLabel_ = NoticeViews::label(root, "subMessageLabel", look::kBodyFontSize,
                                          look::kGreyText, QRect(20, 160, w - 40, 24));
    subMessageLabel_->setText("下次登录请使用新密码");
    accountLabel_ = NoticeViews::label(root, "accountLabel", look::kBodyFontSize,
                                       look::kLightGreyText, QRect(20, 214, w - 40, 22));
    // The account is read from storage once, when the view loads.
    accountLabel_->setText(QString("账户信息:%1").arg(storedText(StoredKey::kUserAccount)));
    pwLabel_ = NoticeViews::label(root, "pwLabel", look::kBodyFontSize, look::kLightGreyText,
                                  QRect(20, 240, w - 40, 22));
    pwLabel_->setText("账户密码:已更新");
}

void PWEditSuccessViewController::closeBtnClick() {
    // Without a close callback, the button does nothing and the screen stays.
    if (!closeCallBack_) return;
    // The callback is copied first, so dismissViewController receives its own copy.
    const std::function<void()> block = closeCallBack_;
    dismissViewController(false, block);
}
