/*
 * Lays out a password row by hand. The constructor creates the title, the paste-refusing field and
 * the checkable toggle, and awakeFromNib styles them. setPasswordType picks the row's texts and
 * whether the toggle shows. layoutSubviews places everything again from the content view's size.
 */
#include "account/PWEditCell.h"

#include "platform/ClearButtonWhileEditing.h"
#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kTitleWidth = 70;
constexpr int kToggleWidth = 40;
}  // namespace

PWEditCell::PWEditCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    pwTitle_ = new Label(contentView());
    pwTitle_->setObjectName("pwTitle");
    pwTitle_->setFont(Fonts::systemFont(look::kRowFontSize));
    pwTextField_ = new TextFieldNoPast(contentView());
    pwTextField_->setObjectName("pwTextField");
    pwTextField_->setFont(Fonts::systemFont(look::kRowFontSize));
    pwTextField_->setFrame(false);
    secuButton_ = new QPushButton(contentView());
    secuButton_->setObjectName("secuButton");
    // Checkable, so the click handler reads the new state from isChecked and keeps no flag of its
    // own.
    secuButton_->setCheckable(true);
    // Without focus, tapping the toggle leaves the caret in the field.
    secuButton_->setFocusPolicy(Qt::NoFocus);
    secuButton_->setIconSize(QSize(24, 24));
    secuButton_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    connect(secuButton_, &QPushButton::clicked, this, &PWEditCell::secuBtnClick);
    // Styling runs once, here, and the field starts in password echo mode.
    awakeFromNib();
}

void PWEditCell::awakeFromNib() {
    pwTextField_->setStyleSheet(
        QString("QLineEdit { color: %1; background: transparent; }").arg(look::kStrongText));
    pwTextField_->setEchoMode(QLineEdit::Password);
    showClearButtonWhileEditing(pwTextField_);
    pwTitle_->setStyleSheet(QString("color: %1;").arg(look::kDarkText));
    secuButton_->setIcon(AppImages::imageNamed("login-visible"));
}

void PWEditCell::setPasswordType(int type) {
    passwordType_ = type;
    // Type 0 is the old password; any other value, such as 1, is the new password.
    const bool old = type == 0;
    pwTitle_->setText(old ? "旧密码" : "新密码");
    pwTextField_->setPlaceholderText(old ? "请输入旧密码" : "请输入新密码");
    secuButton_->setVisible(!old);
    // Laid out again because the field's width depends on whether the toggle shows.
    layoutSubviews();
}

void PWEditCell::secuBtnClick() {
    const bool shown = secuButton_->isChecked();
    // Checked means the typed text is shown.
    pwTextField_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    secuButton_->setIcon(AppImages::imageNamed(shown ? "login-invisible" : "login-visible"));
}

void PWEditCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    pwTitle_->setGeometry(15, 0, kTitleWidth, h);
    // For a width of 375 with the toggle showing, the field ends at 325 and is 240 wide; without
    // it, it ends at 360 and is 275 wide.
    const int right = secuButton_->isVisibleTo(this) ? w - kToggleWidth - 10 : w - 15;
    pwTextField_->setGeometry(15 + kTitleWidth, (h - 30) / 2, right - 15 - kTitleWidth, 30);
    // The toggle is placed whether or not it shows. (h - 30) / 2 centres the 30-high controls, so
    // in a 50-high row they start at 10.
    secuButton_->setGeometry(w - kToggleWidth - 5, (h - 30) / 2, kToggleWidth, 30);
}
