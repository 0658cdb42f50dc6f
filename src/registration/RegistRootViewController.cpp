/*
 * Builds the registration screens' shared frame when the view loads: a white background, the
 * custom bar with a back button that pops the stack, a step indicator just under the bar, and a
 * confirm button at the bottom that is hidden and cannot be tapped. Subclasses feed the indicator
 * through setCurrentStepIndex and pair registerForKeyboardNotifications with
 * removeKeyboardNotifications. The destructor removes the observers as well, so no keyboard
 * handler outlives the screen.
 */
#include "registration/RegistRootViewController.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

RegistRootViewController::RegistRootViewController(QObject* parent) : RootViewController(parent) {}

// The view goes after this screen, taking the focus and the keyboard with it.
RegistRootViewController::~RegistRootViewController() {
    removeKeyboardNotifications();
}

QStringList RegistRootViewController::registrationStepTitles() {
    return {"填写手机号", "输入验证码", "短信发送密码"};
}

void RegistRootViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, colorHex::colorWithHexString(look::kWhite));
    view()->setPalette(pal);
    // The system bar is hidden because the custom bar is drawn in its place.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("注册");
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        // The screen may already be off a stack, in which case nothing is popped.
        if (navigationController()) navigationController()->popViewController(true);
    }));
    creatStepView();
    creatSureButton();
}

void RegistRootViewController::creatStepView() {
    if (myStepView_) return;
    // A screen 320 points wide gets the shorter 70-point indicator; every other width gets 90.
    const int height = Screen::width() == 320 ? 70 : 90;
    // Starts with three steps and step 0 marked; subclasses pass their real step afterwards.
    myStepView_ = new StepView(QRect(0, look::kNavigationBarHeight, Screen::width(), height), 3, 0,
                               registrationStepTitles(), view());
    myStepView_->show();
}

void RegistRootViewController::creatSureButton() {
    if (sureButton_) return;
    auto* button = new QPushButton("确定", view());
    button->setObjectName("sureButton");
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    button->setGeometry(0, Screen::height() - 49, Screen::width(), 49);
    button->setStyleSheet(
        QString("QPushButton { color: white; border: none; background-color: %1; }")
            .arg(look::kDisabledButton));
    // Because the button ignores mouse events, it cannot be tapped until a subclass activates it.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    button->hide();
    sureButton_ = button;
}

void RegistRootViewController::setCurrentStepIndex(qint64 index, qint64 stepCount,
                                                   const QStringList& titles) {
    if (myStepView_) myStepView_->setStepCount(stepCount, index, titles);
}

void RegistRootViewController::registerForKeyboardNotifications() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing the observers first means that repeated calls leave one observer per notification
    // rather than piling them up.
    removeKeyboardNotifications();
    center.addObserver(this, Keyboard::kWillShowNotification,
                       [this](const Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, Keyboard::kWillHideNotification,
                       [this](const Notification& n) { keyboardWillHide(n); });
}

void RegistRootViewController::removeKeyboardNotifications() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, Keyboard::kWillShowNotification);
    center.removeObserver(this, Keyboard::kWillHideNotification);
}

// Empty by default; subclasses override them to move their content.
void RegistRootViewController::keyboardWillShow(const Notification&) {}
void RegistRootViewController::keyboardWillHide(const Notification&) {}
