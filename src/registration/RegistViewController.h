#pragma once
#include <QPointer>

#include "registration/InputView.h"
#include "registration/RegistRootViewController.h"
#include "services/Sender.h"

// Account creation in two screens of this class: step 0 takes the mobile number and checks
// that it is free, step 1 requests and checks the SMS code, makes up a six-digit initial
// password, registers the account, has the password texted to the user, signs the user in
// without a role and goes on to the role choice.
class RegistViewController : public RegistRootViewController {
    Q_OBJECT
public:
    explicit RegistViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    QString telephone() const { return telephone_; }
    void setTelephone(const QString& telephone) { telephone_ = telephone; }
    InputView* inputView() const { return inputView_; }
    QWidget* messageView() const { return messageView_; }
    double messageViewY() const { return messageViewY_; }
    double inputViewY() const { return inputViewY_; }

    void sureButtonClick();
    void checkTelephoneISAllreadyRegisted();
    // A new six-digit initial password from the system's secure random source.
    static QString getPW();
    void regist();
    // Asks the back end to text the initial password; needs nothing of the screen.
    static void sendPassWord(const QString& telephone, const QString& password);
    void beginToChooseRole();
    void turnToLoginController(const QString& number);

    void keyboardWillShow(const Notification& notification) override;
    void keyboardWillHide(const Notification& notification) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMessageView();
    // Grey and not tappable, or orange and tappable.
    void setSureButtonActive(bool active);
    // After a request: the button follows what the field now holds.
    void requestEnded();
    void moveSureButton(int dy, double duration);

    QPointer<QWidget> messageView_;
    QPointer<InputView> inputView_;
    double messageViewY_ = 0;
    double inputViewY_ = 0;
    QString telephone_;
    QString passWord_;
    bool requestRunning_ = false;
    Sender api_;
};
