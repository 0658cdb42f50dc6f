#pragma once
#include <QPointer>
#include <QPushButton>

#include "platform/NotificationCenter.h"
#include "registration/StepView.h"
#include "shell/RootViewController.h"

// The base of the account-creation and forgotten-password screens: a white screen with the
// orange bar titled "注册" and its back button, the three-step indicator under the bar and
// the full-width confirm button "确定" at the bottom, hidden and not tappable until the
// subclass shows it. Subclasses lay their content out under the indicator and move the
// confirm button with the keyboard.
class RegistRootViewController : public RootViewController {
    Q_OBJECT
public:
    explicit RegistRootViewController(QObject* parent = nullptr);
    ~RegistRootViewController() override;

    void viewDidLoad() override;

    // Which step this screen shows (0, 1 or 2); set before it is shown.
    qint64 currentStepIndex() const { return currentStepIndex_; }
    void setCurrentStepIndex(qint64 index) { currentStepIndex_ = index; }

    StepView* myStepView() const { return myStepView_; }
    QPushButton* sureButton() const { return sureButton_; }

    // Both do nothing once their view exists.
    void creatStepView();
    void creatSureButton();
    // Hands the values to the indicator, which draws itself anew.
    void setCurrentStepIndex(qint64 index, qint64 stepCount, const QStringList& titles);

    // Observes the keyboard's will-show and will-hide notifications (subclasses call it when
    // they appear and removeKeyboardNotifications when they disappear).
    void registerForKeyboardNotifications();
    void removeKeyboardNotifications();
    virtual void keyboardWillShow(const Notification& notification);
    virtual void keyboardWillHide(const Notification& notification);

    // The titles of the account-creation steps.
    static QStringList registrationStepTitles();

private:
    QPointer<StepView> myStepView_;
    QPointer<QPushButton> sureButton_;
    qint64 currentStepIndex_ = 0;
};
