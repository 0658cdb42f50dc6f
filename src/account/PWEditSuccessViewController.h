#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "shell/RootViewController.h"

// The notice presented after the password was changed: the account it belongs to and that
// the new password is in force. The password itself is not shown. Closing it dismisses it
// at once and then runs the opener's block.
class PWEditSuccessViewController : public RootViewController {
    Q_OBJECT
public:
    explicit PWEditSuccessViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QWidget* naviBar() const { return naviBar_; }
    QLabel* accountLabel() const { return accountLabel_; }
    QLabel* pwLabel() const { return pwLabel_; }
    QLabel* MessageLabel() const { return messageLabel_; }
    QLabel* subMessageLabel() const { return subMessageLabel_; }
    QPushButton* closeButton() const { return closeButton_; }

    std::function<void()> closeCallBack() const { return closeCallBack_; }
    void setCloseCallBack(std::function<void()> block) { closeCallBack_ = std::move(block); }

    void closeBtnClick();

private:
    QPointer<QWidget> naviBar_;
    QPointer<QLabel> accountLabel_;
    QPointer<QLabel> pwLabel_;
    QPointer<QLabel> messageLabel_;
    QPointer<QLabel> subMessageLabel_;
    QPointer<QPushButton> closeButton_;
    std::function<void()> closeCallBack_;
};
