#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/NotificationCenter.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class VTNetworkingTool;
class VTTabbarController;

// The sign-in screen: mobile number and password. A successful sign-in keeps the sign-in
// state, binds the push alias to the user, covers the screen with the launch picture,
// fades in the user's start picture and then makes a new main tab bar the root. The
// notification "ChangeRoot" (the end of a registration) makes the tab bar the root too,
// and "PassWordChangeSuccess" (a password reset) fills the form and signs in at once.
class LoginViewController : public RootViewController {
    Q_OBJECT
public:
    // How long the start picture stays before the tab bar comes, and its fade.
    static constexpr int kPauseMs = 1000;
    static constexpr int kFadeMs = 1000;

    explicit LoginViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    // A screen pushed over the form takes the keyboard with it: the form comes down and its
    // bar back to the top, so that both are in place when the user comes back.
    void viewWillDisappear(bool animated) override;

    QLabel* logoView() const { return logoView_; }
    QLineEdit* phoneNum() const { return phoneNum_; }
    QLineEdit* passWord() const { return passWord_; }
    QPushButton* forgetPW() const { return forgetPW_; }
    QPushButton* checkPW() const { return checkPW_; }
    QPushButton* loginButton() const { return loginButton_; }
    QWidget* grayLineOne() const { return grayLineOne_; }
    QWidget* grayLineTwo() const { return grayLineTwo_; }
    // The launch picture laid over the screen after a successful sign-in.
    QLabel* defaultImgView() const { return defaultImgView_; }
    // The user's start picture under it, once the back end named one.
    QLabel* companyImgView() const { return companyImgView_; }
    QString placeHolderImg() const { return placeHolderImg_; }
    VTNetworkingTool* netWorkingTool() const { return netWorkingTool_; }

    // The sign-in button is orange and takes taps only while the password is not empty and
    // the number is a mobile number.
    void textfieldChange();
    void changeColor();
    void login();
    void callLoginWithUserAccount(const QString& account, const QString& password, bool isShowHud);
    void requestCompanyImg();
    void showComanyImg(const QString& address);
    void jumpToHomepage();
    void forgetPWSuccess(const Notification& notification);
    void forgetPassWord();
    void passwordVisible();
    void hiddenTheKeyboard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUI();
    void didSignIn(const QString& userId, const QString& account, const QString& password);
    void liftAboveKeyboard();
    // The start pictures cover the screen wherever the form moves under them.
    void keepStartPicturesOnTheScreen();
    // Makes the tab bar behind the start picture, which shows it next.
    void prepareTabBar();

    QPointer<QLabel> logoView_;
    QPointer<QLineEdit> phoneNum_;
    QPointer<QLineEdit> passWord_;
    QPointer<QPushButton> forgetPW_;
    QPointer<QPushButton> checkPW_;
    QPointer<QPushButton> loginButton_;
    QPointer<QWidget> grayLineOne_;
    QPointer<QWidget> grayLineTwo_;
    QPointer<QLabel> defaultImgView_;
    QPointer<QLabel> companyImgView_;
    QPointer<VTTabbarController> tabBar_;
    QString placeHolderImg_;
    VTNetworkingTool* netWorkingTool_ = nullptr;
    Sender api_;
};
