#pragma once
#include <QPointer>
#include <QString>

#include "registration/InputView.h"
#include "registration/RegistRootViewController.h"
#include "services/Sender.h"

class QWidget;
class VTNetworkingTool;

// Setting a new password with the help of the registered mobile phone, in three steps,
// each a screen of its own on the stack: 0 the number (the back end confirms that it is
// registered), 1 the SMS code sent to it, 2 the new password under the password rule,
// sent as its digest. The accepted password goes back to the sign-in screen, which signs
// in with it at once.
class ForgetPWViewController : public RegistRootViewController {
    Q_OBJECT
public:
    explicit ForgetPWViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    double messageViewY() const { return messageViewY_; }
    double inputViewY() const { return inputViewY_; }
    // The explanation block of step 0; none at the other steps.
    QWidget* messageView() const { return messageView_; }
    InputView* inputView() const { return inputView_; }
    QString targetTelephone() const { return targetTelephone_; }
    void setTargetTelephone(const QString& telephone) { targetTelephone_ = telephone; }
    VTNetworkingTool* netWorkingTool() const { return netWorkingTool_; }

    void sureButtonClick();
    void checkTelephoneISAllreadyRegisted();
    void nextStep();
    void uploadNewPassword();
    void jumpToHomepage();
    void turnToRegisterController(const QString& telephone);

    void keyboardWillShow(const Notification& notification) override;
    void keyboardWillHide(const Notification& notification) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect inputFrame(double y) const;
    void buildMessageView();
    // Orange and tappable, or grey and not.
    void setSureButtonActive(bool active);
    // The confirm button `dy` points from its resting place, over `duration` seconds.
    void moveSureButton(int dy, double duration);

    double messageViewY_ = 0;
    double inputViewY_ = 0;
    QPointer<QWidget> messageView_;
    QPointer<InputView> inputView_;
    QString targetTelephone_;
    VTNetworkingTool* netWorkingTool_ = nullptr;
    Sender api_;
};
