#pragma once
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"

// The sign-in screen: mobile number and password. A successful sign-in keeps the sign-in
// state and makes the main tab bar the root, as does the notification "ChangeRoot" at the
// end of a registration.
class LoginViewController : public RootViewController {
    Q_OBJECT
public:
    explicit LoginViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QLineEdit* mobileField() const { return mobileField_; }
    QLineEdit* passwordField() const { return passwordField_; }
    QPushButton* loginButton() const { return loginButton_; }

    void loginClick();

private:
    void didSignIn(const QString& userId, const QString& account, const QString& passwordDigest);
    void didFail(const QString& message);
    // Makes a new main tab bar the root unless one already is.
    static void changeRoot();

    QPointer<QLineEdit> mobileField_;
    QPointer<QLineEdit> passwordField_;
    QPointer<QPushButton> loginButton_;
};
