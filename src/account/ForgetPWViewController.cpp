/*
 * Runs one step of the password reset per screen instance: viewDidLoad reads the step index set
 * before the push and builds the matching input row, with an explanation block only at step 0. The
 * confirm button drives each step. It checks the number with the back end, asks the input view to
 * verify the code, or checks and sends the new password. A passed step makes a fresh instance at
 * the next index, carrying the phone number. Keyboard notices move the confirm button and, when
 * animated, move the input row into the explanation's place.
 */
#include "account/ForgetPWViewController.h"

#include <QEvent>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include "account/LoginViewController.h"
#include "account/PasswordCheckTool.h"
#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "registration/InputView.h"
#include "registration/RegistViewController.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RegularTool.h"
#include "services/StringMD5.h"
#include "services/VTAlertView.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr int kMessageHeight = 80;
constexpr int kInputHeight = 80;

// Vertical spacing between blocks: 30 points on compact screens, 40 otherwise.
int gap() {
    return Screen::isCompact() ? 30 : 40;
}
}  // namespace

ForgetPWViewController::ForgetPWViewController(QObject* parent)
    : RegistRootViewController(parent) {}

QRect ForgetPWViewController::inputFrame(double y) const {
    return QRect(30, static_cast<int>(y), Screen::width() - 60, kInputHeight);
}

void ForgetPWViewController::viewDidLoad() {
    RegistRootViewController::viewDidLoad();
    NavigationController* navigation = navigationController();
    // The title goes into the custom bar only when the system navigation bar is hidden.
    if (navigation && navigation->isNavigationBarHidden() && customNavBar())
        customNavBar()->titleLabel()->setText("忘记密码");
    const qint64 step = currentStepIndex();
    setCurrentStepIndex(step, 3, {"填写手机号", "验证手机", "重置密码"});

    messageViewY_ = look::kNavigationBarHeight + myStepView()->height() + gap();
    if (step == 0) buildMessageView();
    // Only step 0 has the 80-point explanation, so the row lands 120 below messageViewY_ at step 0
    // and one gap below it at the other steps, taking a gap of 40 as the example.
    inputViewY_ = messageViewY_ + (messageView_ ? kMessageHeight : 0) + gap();
    const qint32 type = step == 0   ? InputView::Mobile
                        : step == 1 ? InputView::Code
                                    : InputView::Password;
    inputView_ = new InputView(inputFrame(inputViewY_), type, view());

    inputView_->setInputResultCallBack(
        boundTo(this, [this](bool acceptable) { setSureButtonActive(acceptable); }));
    inputView_->show();
    if (step == 0) {
        inputView_->setLoginCallBack(boundTo(
            this, [this](const QString& telephone) { turnToRegisterController(telephone); }));
        inputView_->setTitle("请输入您的登陆手机号", "手机号");
    } else if (step == 1) {
        inputView_->setTelephoneNumber(targetTelephone_);
        // sureButtonClick only calls isInputRightCode; the outcome arrives through this callback,
        // which moves on only when the code is right.
        inputView_->setCodeCallBack(boundTo(this, [this](bool right) {
            if (right) nextStep();
        }));
        inputView_->setTitle("请输入收到的短信验证码", "请输入验证码");
    } else {
        inputView_->setTitle("请输入新的密码", "新密码");
    }
    connect(sureButton(), &QPushButton::clicked, this, &ForgetPWViewController::sureButtonClick);
    view()->installEventFilter(this);
}

void ForgetPWViewController::buildMessageView() {
    auto* message = new QWidget(view());
    message->setObjectName("messageView");
    const int width = Screen::width() - 60;
    message->setGeometry(30, static_cast<int>(messageViewY_), width, kMessageHeight);
    auto* heading = new Label("忘记了密码？", message);
    heading->setGeometry(0, 0, width, 20);
    heading->setFont(Fonts::boldSystemFont(look::kTitleFontSize));
    heading->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
    auto* body = new Label(message);
    body->setObjectName("messageBody");
    body->setGeometry(0, 20, width, 60);
    body->setFont(Fonts::systemFont(look::kBodyFontSize));
    body->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kGreyText));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // 6 points between the lines.
    body->setMarkup(
        "<div style='line-height: 20px;'>没关系，只要手机在您身旁随时可找回您的密码</div>");
    message->show();
    messageView_ = message;
}

void ForgetPWViewController::viewWillAppear(bool animated) {
    RegistRootViewController::viewWillAppear(animated);
    // Keyboard notices are registered on appear and removed on disappear, so only the visible step
    // screen reacts to the keyboard.
    registerForKeyboardNotifications();
}

void ForgetPWViewController::viewWillDisappear(bool animated) {
    RegistRootViewController::viewWillDisappear(animated);
    removeKeyboardNotifications();
}

// The code is texted every time the code step comes into view, also on the way back.
void ForgetPWViewController::viewDidAppear(bool animated) {
    RegistRootViewController::viewDidAppear(animated);
    if (inputView_ && inputView_->inputType() == InputView::Code) inputView_->sendMessage();
}

void ForgetPWViewController::setSureButtonActive(bool active) {
    QPushButton* button = sureButton();
    // An inactive button ignores mouse events instead of being disabled, so taps pass through it.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    button->setStyleSheet(
        QString("QPushButton { color: white; border: none; background-color: %1; }")
            .arg(active ? look::kBrandOrange : look::kDisabledButton));
}

void ForgetPWViewController::sureButtonClick() {
    if (!inputView_) return;
    switch (currentStepIndex()) {
        case 0:
            checkTelephoneISAllreadyRegisted();
            break;
        case 1:
            inputView_->isInputRightCode();
            break;
        default: {
            // Any step past 1 is the password step. The rule check reports through a callback, and
            // a failed check with an empty message shows nothing.
            PasswordCheckTool::checkPasswordIsRight(
                inputView_->textField()->text(),
                boundTo(this, [this](const QString& message, bool isRight) {
                    if (isRight) {
                        inputView_->textField()->clearFocus();
                        uploadNewPassword();
                    } else if (!message.isEmpty()) {
                        HUDTool::showErrorOnTheWindow(message, HUDTool::kToastSeconds);
                    }
                }));
            break;
        }
    }
}

void ForgetPWViewController::checkTelephoneISAllreadyRegisted() {
    const QString number = inputView_->textField()->text();
    // The button takes taps only for a mobile number; nothing else is ever sent.
    if (!RegularTool::checkTelephoneNumber(number)) return;
    netWorkingTool_ = VTNetworkingTool::sharedInstance();
    api_.post("User/checkMobile", QJsonObject{{"mobile", number}})
        .overlay()
        .refusalSeconds(HUDTool::kToastSeconds)
        .done([this, number](const QJsonObject& answer) {
            // Only an integer payload of 1 counts as registered; any other value keeps the user
            // here, with the not-registered hint in the row.
            if (JsonValue::integerValue(Envelope::payload(answer)) != 1) {
                inputView_->changeResultLable(false, "该手机号尚未注册,点击注册", true);
                return;
            }
            inputView_->textField()->clearFocus();
            // The next step is a new instance carrying the confirmed number at index 1, handed to
            // pushOrDelete.
            auto* next = new ForgetPWViewController();
            next->setTargetTelephone(number);
            next->setCurrentStepIndex(1);
            pushOrDelete(next);
        });
}

void ForgetPWViewController::turnToRegisterController(const QString& telephone) {
    NavigationController* navigation = navigationController();
    // Opens registration at its first step with the number already filled in; nothing happens
    // outside a navigation stack.
    if (!navigation) return;
    auto* regist = new RegistViewController();
    regist->setCurrentStepIndex(0);
    regist->setTelephone(telephone);
    navigation->pushViewController(regist, true);
}

void ForgetPWViewController::nextStep() {
    inputView_->textField()->clearFocus();
    auto* next = new ForgetPWViewController();
    next->setTargetTelephone(targetTelephone_);
    next->setCurrentStepIndex(2);
    pushOrDelete(next);
}

void ForgetPWViewController::uploadNewPassword() {
    netWorkingTool_ = VTNetworkingTool::sharedInstance();
    // Only the MD5 digest of the new password is sent, together with the phone number carried over
    // from step 0.
    const QJsonObject parameters{
        {"mobile", targetTelephone_},
        {"passWord", stringMD5::md5StringWithString(inputView_->textField()->text())}};
    api_.post("User/forgotPassword", parameters)
        .detached()
        .overlay()
        .refusalSeconds(HUDTool::kToastSeconds)
        .done([this](const QJsonObject&) {
            auto* notice =
                new VTAlertView("", "密码修改成功,请不要忘了我哦", 1, 1, view(), {"进入Tavik市场"});
            notice->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 0);
            notice->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
                // The alert has a single button, index 0, which leads on to the sign-in screen.
                if (index == 0) jumpToHomepage();
            }));
        });
}

void ForgetPWViewController::jumpToHomepage() {
    // Taken first: popping ends this screen.
    const QVariantMap info{{"account", targetTelephone_},
                           {"password", inputView_->textField()->text()}};
    // Back to the nearest sign-in screen under the flow, which hears the notification and
    // signs in; without one, to the second screen as the guide's stack has it.
    if (NavigationController* navigation = navigationController()) {
        const QList<ViewController*> stack = navigation->viewControllers();
        ViewController* target = stack.size() > 1 ? stack.at(1) : nullptr;
        // The search runs from the top down, so the nearest sign-in screen wins. With Home, Login,
        // step 0, step 1, step 2 on the stack it stops at index 1. With five entries and no
        // sign-in screen the second entry is the target, and a one-entry stack pops nothing.
        for (qsizetype i = stack.size() - 1; i >= 0; --i) {
            if (qobject_cast<LoginViewController*>(stack.at(i))) {
                target = stack.at(i);
                break;
            }
        }
        if (target) navigation->popToViewController(target, false);
    }
    // Posted after the pop, carrying the plain password rather than its digest, as the account and
    // password for signing in.
    NotificationCenter::defaultCenter().post(NotificationName::kPassWordChangeSuccess, info);
}

void ForgetPWViewController::moveSureButton(int dy, double duration) {
    // Compact screens leave the button where it is.
    if (Screen::isCompact()) return;
    // The resting place is 49 points above the screen bottom: on an 812-high screen, a 336-high
    // keyboard gives dy -336 and puts the button at y 427.
    const QPoint target(0, Screen::height() - 49 + dy);
    // Durations in seconds become milliseconds for the animation; a zero or negative duration
    // moves the button at once.
    if (duration > 0)
        Animations::animate(sureButton(), "pos", target, static_cast<int>(duration * 1000));
    else
        sureButton()->move(target);
}

void ForgetPWViewController::keyboardWillShow(const Notification& notification) {
    if (!inputView_) return;
    sureButton()->show();
    sureButton()->raise();
    const double duration = Keyboard::animationDuration(notification);
    moveSureButton(-Keyboard::frameEnd(notification).height(), duration);
    // Without an animation the layout is left alone and only the button moves.
    if (duration <= 0) return;
    // The row takes the explanation's place while the keyboard is up.
    if (messageView_) messageView_->hide();
    inputView_->setGeometry(inputFrame(messageViewY_));
}

void ForgetPWViewController::keyboardWillHide(const Notification& notification) {
    if (!inputView_) return;
    // The button stays visible after the keyboard goes only when something has been typed.
    if (inputView_->textField()->text().isEmpty()) sureButton()->hide();
    const double duration = Keyboard::animationDuration(notification);
    // This mirrors keyboardWillShow: the explanation and the row's own place come back only when
    // the hide is animated.
    if (duration > 0) {
        if (messageView_) messageView_->show();
        inputView_->setGeometry(inputFrame(inputViewY_));
    }
    moveSureButton(0, duration);
}

bool ForgetPWViewController::eventFilter(QObject* watched, QEvent* event) {
    // A touch on the background ends editing.
    if (watched == view() && event->type() == QEvent::MouseButtonPress && inputView_)
        inputView_->textField()->clearFocus();
    // The event is always passed on to the base filter and is never consumed here.
    return RegistRootViewController::eventFilter(watched, event);
}
