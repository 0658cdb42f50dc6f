#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"

// The root screen of the "我的" tab: the signed-in user's avatar and account, and the
// message button. Each of its taps restarts the count of taps on the tab.
class MyViewController : public RootViewController {
    Q_OBJECT
public:
    explicit MyViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QPushButton* avatarButton() const { return avatarButton_; }
    QLabel* accountLabel() const { return accountLabel_; }
    QPushButton* messageButton() const { return messageButton_; }

    void avatarClick();
    void messageClick();

private:
    static void restartColorEggCount();
    QPointer<QPushButton> avatarButton_;
    QPointer<QLabel> accountLabel_;
    QPointer<QPushButton> messageButton_;
};
