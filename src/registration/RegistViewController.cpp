/*
 * Drives both account-creation screens from currentStepIndex. On step 0 the confirm button checks
 * the number with "User/checkMobile"; if the number is free, it pushes a second instance at step 1
 * carrying that number. Step 1 requests the code when it appears, and an accepted code triggers
 * regist, which posts the MD5 digest of a random six-digit password, texts the plain password and
 * stores the sign-in. While a request runs, requestRunning_ keeps the button inactive, and
 * requestEnded then hands it back to the field's validity. The keyboard handlers move the button
 * and the input up and back.
 */
#include "registration/RegistViewController.h"

#include <QEvent>
#include <QRandomGenerator>
#include <QTextDocument>

#include "account/LoginViewController.h"
#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/CredentialStore.h"
#include "platform/JsonValue.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "registration/RoleChooseViewController.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RegularTool.h"
#include "services/SignedInUser.h"
#include "services/StringMD5.h"
#include "shell/CustomNaviBar.h"

Q_LOGGING_CATEGORY(lcRegistration, "vantiro.registration")

RegistViewController::RegistViewController(QObject* parent) : RegistRootViewController(parent) {}

void RegistViewController::viewDidLoad() {
    RegistRootViewController::viewDidLoad();
    customNavBar()->titleLabel()->setText("注册");
    setCurrentStepIndex(currentStepIndex(), 3, registrationStepTitles());
    // On a regular screen with a 90-point indicator, the message starts 130 points below the bar's
    // height. The input starts 270 points below it on step 0, and 170 points below it on step 1,
    // where there is no message.
    messageViewY_ =
        look::kNavigationBarHeight + myStepView()->height() + (Screen::isCompact() ? 30 : 40);
    if (currentStepIndex() == 0) buildMessageView();
    const double messageHeight = messageView_ ? 100 : 0;
    inputViewY_ = messageViewY_ + messageHeight + (Screen::isCompact() ? 30 : 40);

    const bool numberStep = currentStepIndex() == 0;
    // Step 0 gets the mobile-number form and step 1 the code form, each inset 30 points from both
    // sides.
    inputView_ = new InputView(QRect(30, int(inputViewY_), Screen::width() - 60, 80),
                               numberStep ? InputView::Mobile : InputView::Code, view());
    inputView_->show();
    inputView_->setInputResultCallBack(boundTo(this, [this](bool valid) {
        // While a request runs, the button stays inactive whatever the field holds; requestEnded
        // restores it afterwards.
        if (!requestRunning_) setSureButtonActive(valid);
    }));
    if (numberStep) {
        // A number given before loading is put in the field, so the button is shown and active at
        // once, without waiting for typing.
        if (!telephone_.isEmpty()) {
            sureButton()->show();
            setSureButtonActive(true);
        }
        // turnToLoginController stores the number as the account and opens the login screen.
        inputView_->setLoginCallBack(
            boundTo(this, [this](const QString& number) { turnToLoginController(number); }));
        inputView_->setTitle("请输入手机号", "手机号");
        inputView_->setTelephoneNumber(telephone_);
    } else {
        // The code step receives the number carried over from step 0.
        inputView_->setTelephoneNumber(telephone_);
        inputView_->setCodeCallBack(boundTo(this, [this](bool ok) {
            if (!ok) return;
            // A fresh password is drawn for each accepted code. regist reads it from passWord_,
            // and a non-empty value tells sureButtonClick's completion that a registration is
            // under way.
            passWord_ = getPW();
            regist();
        }));
        inputView_->setTitle("", "请输入验证码");
    }
    // Clicks arrive only while the button is active, since an inactive button ignores mouse
    // events.
    connect(sureButton(), &QPushButton::clicked, this, &RegistViewController::sureButtonClick);
    view()->installEventFilter(this);
}

void RegistViewController::buildMessageView() {
    auto* message = new QWidget(view());
    message->setObjectName("messageView");
    const int width = Screen::width() - 60;
    message->setGeometry(30, int(messageViewY_), width, 100);
    auto* heading = new Label("注册成功后，您可以得到", message);
    heading->setFont(Fonts::boldSystemFont(look::kTitleFontSize));
    heading->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
    heading->setGeometry(0, 0, width, 20);
    auto* body = new Label(message);
    body->setObjectName("messageBody");
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    body->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kGreyText));
    body->setFont(Fonts::systemFont(look::kBodyFontSize));
    // Three lines with 6 points between them.
    body->setMarkup(
        "<div style='line-height: 20px;'>1.查看当前市场发布的任务<br>"
        "2.接受任务，按任务完成情况获得报酬<br>3.提取您任务的报酬</div>");
    // The heading takes the top 20 points of the 100-point message and the text the other 80.
    body->setGeometry(0, 20, width, 80);
    message->show();
    messageView_ = message;
}

void RegistViewController::viewWillAppear(bool animated) {
    RegistRootViewController::viewWillAppear(animated);
    registerForKeyboardNotifications();
}

void RegistViewController::viewDidAppear(bool animated) {
    RegistRootViewController::viewDidAppear(animated);
    // The code is requested each time the code screen appears.
    if (inputView_ && inputView_->inputType() == InputView::Code) inputView_->sendMessage();
}

void RegistViewController::viewWillDisappear(bool animated) {
    RegistRootViewController::viewWillDisappear(animated);
    removeKeyboardNotifications();
}

bool RegistViewController::eventFilter(QObject* watched, QEvent* event) {
    // A touch on the background ends editing.
    if (watched == view() && event->type() == QEvent::MouseButtonPress && inputView_)
        inputView_->textField()->clearFocus();
    return RegistRootViewController::eventFilter(watched, event);
}

void RegistViewController::setSureButtonActive(bool active) {
    QPushButton* button = sureButton();
    // "Inactive" means ignoring mouse events; the button stays enabled, and only its colour
    // changes.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    button->setStyleSheet(
        QString("QPushButton { color: white; border: none; background-color: %1; }")
            .arg(active ? look::kBrandOrange : look::kDisabledButton));
}

void RegistViewController::requestEnded() {
    requestRunning_ = false;
    // The button then follows the field's current content; for example, it is active again if a
    // valid number is still typed.
    if (inputView_) setSureButtonActive(inputView_->isValidInput(inputView_->textField()->text()));
}

void RegistViewController::sureButtonClick() {
    // A click while a request runs, or before the input exists, does nothing.
    if (requestRunning_ || !inputView_) return;
    if (!inputView_->isValidInput(inputView_->textField()->text())) return;
    if (currentStepIndex() == 0) {
        checkTelephoneISAllreadyRegisted();
    } else if (currentStepIndex() == 1) {
        requestRunning_ = true;
        setSureButtonActive(false);
        // passWord_ is set only by the code callback and is cleared when the registration ends, so
        // an empty value here means no registration is running.
        inputView_->isInputRightCode(boundTo(this, [this] {
            // A registration that follows keeps the button until it ends.
            if (passWord_.isEmpty()) requestEnded();
        }));
    }
}

void RegistViewController::checkTelephoneISAllreadyRegisted() {
    const QString number = inputView_->textField()->text();
    // An invalid number sends nothing and leaves the button as it is.
    if (!RegularTool::checkTelephoneNumber(number)) return;
    requestRunning_ = true;
    setSureButtonActive(false);
    // Every answer, and a failure too, calls requestEnded first, so the button is released before
    // any message or push.
    api_.post("User/checkMobile", {{"mobile", number}})
        .overlay()
        .answered([this, number](const QJsonObject& answer) {
            requestEnded();
            if (!Envelope::succeeded(answer)) {
                HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
                return;
            }
            // A non-zero payload means the number is already registered; zero means it is free.
            if (JsonValue::integerValue(Envelope::payload(answer)) != 0) {
                inputView_->changeResultLable(false, "该手机号已经注册,点击登录", true);
                return;
            }
            inputView_->textField()->clearFocus();
            // The next step is a new instance of this class, at step 1, carrying the number.
            auto* next = new RegistViewController();
            next->setTelephone(number);
            next->setCurrentStepIndex(1);
            pushOrDelete(next);
        })
        .fail([this] { requestEnded(); });
}

QString RegistViewController::getPW() {
    static const QString digits = QStringLiteral("1234567890");
    QString password;
    for (int i = 0; i < 6; ++i)
        password += digits.at(int(QRandomGenerator::system()->generate() % 10));
    return password;
}

void RegistViewController::regist() {
    requestRunning_ = true;
    setSureButtonActive(false);
    // An accepted registration has made the account: its password is texted and the user is
    // signed in without a role also when the screen went before the answer, unless another
    // user was stored meanwhile. Going on to the role choice is the screen's.
    const QString telephone = telephone_;
    const QString password = passWord_;
    // The user id stored when the request is sent. If the stored id differs when the answer comes,
    // another user was stored meanwhile and nothing is overwritten.
    const QString userIdSent = storedText(StoredKey::kUserID);
    // Set by the callback that outlives the screen and read by the screen's own done callback,
    // which opens the role choice only when the flag is true.
    auto signedIn = std::make_shared<bool>(false);
    api_.post("User/registerUser",
              {{"mobile", telephone}, {"passWord", stringMD5::md5StringWithString(password)}})
        .detached()
        .overlay()
        .doneEvenIfGone([telephone, password, userIdSent, signedIn](const QJsonObject& answer) {
            // The password is texted before the id is checked, so an accepted answer without a
            // valid id still texts it.
            sendPassWord(telephone, password);
            const QString userId = JsonValue::describe(Envelope::payload(answer));
            // The payload's text must pass the decimal-id test; anything else shows a failure and
            // stores nothing.
            if (!RegularTool::decimalId(userId)) {
                qCWarning(lcRegistration) << "registration answer carries no user id";
                HUDTool::showErrorOnTheWindow("注册失败，请稍后重试", 1.0);
                return;
            }
            if (storedText(StoredKey::kUserID) != userIdSent) return;
            UserDefaults& defaults = UserDefaults::standardUserDefaults();
            defaults.setObject(telephone, StoredKey::kUserAccount);
            SignedInUser::store(userId);
            defaults.setObject("NO", StoredKey::kType);
            defaults.setObject("YES", StoredKey::kIsOnline);
            // Only the password's digest is kept locally, the same MD5 that was sent to the back
            // end.
            CredentialStore::setPasswordDigest(stringMD5::md5StringWithString(password));
            defaults.synchronize();
            *signedIn = true;
        })
        .done([this, signedIn](const QJsonObject&) {
            // All three outcomes clear passWord_ before requestEnded, so that a later code check
            // releases the button by itself again.
            passWord_.clear();
            requestEnded();
            if (*signedIn) beginToChooseRole();
        })
        .refused([this](const QJsonObject&) {
            passWord_.clear();
            requestEnded();
        })
        .fail([this] {
            passWord_.clear();
            requestEnded();
        });
}

void RegistViewController::sendPassWord(const QString& telephone, const QString& password) {
    // Sent also when the registration's screen is gone: a sender of its own, whose request
    // outlives it, with its outcome shown on the window.
    const Sender api;
    // The plain password goes out as "regcode"; only the registration request carries the digest.
    api.post("Frame/SendMessage",
             {{"mobiles", telephone}, {"flag", "REGSUCC"}, {"regcode", password}})
        .overlay()
        .detached()
        .refusalText("密码短信发送失败，请通过忘记密码重设")
        .failEvenIfGone(
            [] { HUDTool::showErrorOnTheWindow("密码短信发送失败，请通过忘记密码重设", 1.0); });
}

void RegistViewController::beginToChooseRole() {
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new RoleChooseViewController(), true);
}

void RegistViewController::turnToLoginController(const QString& number) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The number is stored as the account before the login screen opens.
    defaults.setObject(number, StoredKey::kUserAccount);
    defaults.synchronize();
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new LoginViewController(), true);
}

void RegistViewController::moveSureButton(int dy, double duration) {
    // On compact screens the button never moves.
    if (Screen::isCompact()) return;
    // dy is negative to lift the button. With a 260-point keyboard on a screen 667 high, the
    // button goes to y 358; dy 0 puts it back at 618.
    const QPoint target(0, Screen::height() - 49 + dy);
    // A zero duration moves the button at once; otherwise the move is animated over that many
    // seconds.
    if (duration > 0)
        Animations::animate(sureButton(), "pos", target, int(duration * 1000));
    else
        sureButton()->move(target);
}

void RegistViewController::keyboardWillShow(const Notification& notification) {
    // While the input view reports an image code, the keyboard leaves the layout alone.
    if (!inputView_ || inputView_->isImgCode()) return;
    sureButton()->show();
    sureButton()->raise();
    const int k = Keyboard::frameEnd(notification).height();
    const double d = Keyboard::animationDuration(notification);
    moveSureButton(-k, d);
    // Without an animation duration only the button moves; the message and the input stay where
    // they are.
    if (d <= 0) return;
    if (messageView_) messageView_->hide();
    // The input moves up into the message's slot, and its title is hidden.
    inputView_->move(30, int(messageViewY_));
    inputView_->titleLabel()->hide();
}

void RegistViewController::keyboardWillHide(const Notification& notification) {
    if (!inputView_) return;
    // An empty field hides the button again; typed text keeps it shown at the bottom.
    if (inputView_->textField()->text().isEmpty()) sureButton()->hide();
    const double d = Keyboard::animationDuration(notification);
    if (d > 0) {
        if (messageView_) messageView_->show();
        inputView_->move(30, int(inputViewY_));
        inputView_->titleLabel()->show();
    }
    // The button goes back to the bottom in every case, animated when the notification carries a
    // duration.
    moveSureButton(0, d);
}
