/*
 * Builds and runs one input row of the registration screens. The constructor lays out the title,
 * field, underline and result line. For the code kind it adds the send-code button and the
 * countdown timer, and for the password kind the visibility toggle; the validator holds the field
 * to the kind's length and characters. User edits pass through textEdited to the live check and
 * the screen's result callback. For the code kind, sendMessage posts the request, and the answer
 * decides between starting the countdown, opening or refreshing the picture-code prompt, and an
 * error; confirming the prompt feeds currentCode_ back into sendMessage, and isInputRightCode
 * later checks the typed code.
 */
#include "registration/InputView.h"

#include <QEvent>
#include <QIcon>
#include <QValidator>

#include "platform/BoundTo.h"
#include "platform/ClearButtonWhileEditing.h"
#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/LogCategories.h"
#include "platform/RepeatingTimer.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RegularTool.h"
#include "services/VTAlertView.h"

namespace {
// Seconds shown on the resend button after a code is sent; countdownTick restores restTime_ to
// this when the count ends.
constexpr int kCountdownSeconds = 60;

// Refuses every change whose result the kind cannot hold: longer than its longest text,
// or, for the number-pad kinds, anything but digits.
class KindValidator : public QValidator {
public:
    KindValidator(int maximum, bool digitsOnly, QObject* parent)
        : QValidator(parent), maximum_(maximum), digitsOnly_(digitsOnly) {}
    // QLineEdit calls this with the whole resulting text for each attempted change, so a paste of
    // too many characters is refused as a whole. Empty text is Acceptable, so the field can always
    // be cleared. The password kind is built with digitsOnly false, so it takes any characters up
    // to 16.
    State validate(QString& input, int&) const override {
        if (input.size() > maximum_) return Invalid;
        if (digitsOnly_)
            for (QChar c : input)
                if (c < u'0' || c > u'9') return Invalid;
        return Acceptable;
    }

private:
    int maximum_;
    bool digitsOnly_;
};

// Width kept free at the field's right for the row's own button: 120 for the code kind's 110-wide
// send button and 40 for the 30-wide eye button. For example, a 300-wide code row gets a 180-wide
// field, and its button starts at 200.
int rightInset(qint32 kind) {
    switch (kind) {
        case InputView::Code:
            return 120;
        case InputView::Password:
            return 40;
        default:
            return 0;
    }
}

// Colours a line by filling its background; used for the grey idle state and the orange focused
// state.
void setUnderline(QWidget* line, const char* colour) {
    fillBackground(line, colorHex::colorWithHexString(colour));
}
}  // namespace

InputView::InputView(const QRect& frame, qint32 type, QWidget* parent)
    : QWidget(parent), inputType_(type) {
    setObjectName("InputView");
    setGeometry(frame);
    fillBackground(this, colorHex::colorWithHexString(look::kWhite));
    const int w = frame.width();

    titleLabel_ = new Label(this);
    titleLabel_->setObjectName("inputTitle");
    titleLabel_->setFont(Fonts::systemFont(look::kRowFontSize));
    titleLabel_->setStyleSheet(QString("color: %1;").arg(look::kBodyText));
    titleLabel_->setGeometry(0, 0, w, 20);

    textField_ = new QLineEdit(this);
    textField_->setObjectName("inputField");
    textField_->setFont(Fonts::systemFont(look::kRowFontSize));
    textField_->setFrame(false);
    textField_->setStyleSheet(
        QString("QLineEdit { color: %1; background: transparent; }").arg(look::kBodyText));
    showClearButtonWhileEditing(textField_);
    // Focus comes from a touch or from the row itself, never from the window opening.
    textField_->setFocusPolicy(Qt::ClickFocus);
    textField_->setGeometry(0, 30, w - rightInset(type), 20);
    // The validator's parent is the field, so it lives as long as the field does; the digits rule
    // applies to the mobile and code kinds.
    textField_->setValidator(new KindValidator(maximumLength(), type != Password, textField_));
    textField_->setInputMethodHints(type == Password ? Qt::ImhHiddenText : Qt::ImhDigitsOnly);
    // The row watches its field's focus so that eventFilter can recolour the underline.
    textField_->installEventFilter(this);
    // textEdited fires only for user edits and not for setText, so filling the field in
    // setTelephoneNumber neither runs the live check nor calls the callback.
    connect(textField_, &QLineEdit::textEdited, this, &InputView::textEdited);

    // The underline and the result line reach 10 points past the row on both sides; the
    // row does not clip them, so they are its siblings when it has a parent.
    QWidget* host = parent ? parent : this;
    // With a parent, the frame's top-left is in parent coordinates, so the lines are placed from
    // it; without one, they sit inside the row at its own origin. For example, a 300-wide row at
    // (20, 100) puts the underline at (10, 155), 320 wide and 1 high.
    const QPoint origin = parent ? frame.topLeft() : QPoint(0, 0);
    bottomLine_ = new QWidget(host);
    bottomLine_->setObjectName("inputBottomLine");
    setUnderline(bottomLine_, look::kLightGreyText);
    bottomLine_->setGeometry(origin.x() - 10, origin.y() + 55, w + 20, 1);

    resultLabel_ = new Label(host);
    resultLabel_->setObjectName("inputResult");
    resultLabel_->setFont(Fonts::systemFont(look::kCaptionFontSize));
    resultLabel_->setStyleSheet("color: red;");
    // Six points below the underline and hidden until changeResultLable shows a message.
    resultLabel_->setGeometry(origin.x() - 10, origin.y() + 61, w + 20, 25);
    // Clicks on the line reach eventFilter, which turns a release into the sign-in callback when
    // the line is a link.
    resultLabel_->installEventFilter(this);
    resultLabel_->hide();

    if (type == Code) {
        getCodeButton_ = new QPushButton("发送验证码", this);
        getCodeButton_->setObjectName("getCodeButton");
        getCodeButton_->setFocusPolicy(Qt::NoFocus);
        getCodeButton_->setFont(Fonts::systemFont(look::kBodyFontSize));
        getCodeButton_->setGeometry(w + 10 - 110, 30, 110, 20);
        // The button starts tappable; countdownTick makes it untappable until the count runs out.
        setCodeButtonTappable(true);
        connect(getCodeButton_, &QPushButton::clicked, this, &InputView::sendMessage);
        // Ticks once a second after it is started; only a successful send starts it, and
        // countdownTick pauses it again.
        timer_ = new RepeatingTimer(
            1.0, [this] { countdownTick(); }, this);
    } else if (type == Password) {
        textField_->setEchoMode(QLineEdit::Password);
        showPWButton_ = new QPushButton(this);
        showPWButton_->setObjectName("showPWButton");
        showPWButton_->setFocusPolicy(Qt::NoFocus);
        // Checked means the password is shown: both the icon's On pixmap and the toggled handler
        // follow the checked state.
        showPWButton_->setCheckable(true);
        showPWButton_->setFlat(true);
        showPWButton_->setStyleSheet("QPushButton { border: none; background: transparent; }");
        QIcon icon;
        icon.addPixmap(AppImages::imageNamed("login-invisible"), QIcon::Normal, QIcon::Off);
        icon.addPixmap(AppImages::imageNamed("login-visible"), QIcon::Normal, QIcon::On);
        showPWButton_->setIcon(icon);
        showPWButton_->setIconSize(QSize(22, 14));
        showPWButton_->setGeometry(w - 30, 30, 30, 20);
        connect(showPWButton_, &QPushButton::toggled, this, [this](bool selected) {
            textField_->setEchoMode(selected ? QLineEdit::Normal : QLineEdit::Password);
        });
    }
}

InputView::~InputView() {
    // The prompt lives on the window; it must not outlast the row it reports to.
    if (alertView_) alertView_->closeView();
    textField_->removeEventFilter(this);
    if (resultLabel_) resultLabel_->removeEventFilter(this);
    // The lines may be siblings rather than children, so they are deleted here; QPointer reads
    // null if they are already gone.
    delete bottomLine_.data();
    delete resultLabel_.data();
}

// Lengths are in UTF-16 units: 11 for a mobile number, 6 for an SMS code and 16 for any other
// kind.
int InputView::maximumLength() const {
    switch (inputType_) {
        case Mobile:
            return 11;
        case Code:
            return 6;
        default:
            return 16;
    }
}

// The code kind needs exactly six characters, and the validator already forces digits; any other
// non-mobile kind only needs to be non-empty.
bool InputView::isValidInput(const QString& text) const {
    switch (inputType_) {
        case Mobile:
            return RegularTool::checkTelephoneNumber(text);
        case Code:
            return text.size() == 6;
        default:
            return !text.isEmpty();
    }
}

void InputView::setTitle(const QString& title, const QString& placeHolder) {
    titleLabel_->setText(title);
    textField_->setPlaceholderText(placeHolder);
}

void InputView::setTelephoneNumber(const QString& number) {
    telephoneNumber_ = number;
    // Only a number the field could hold is shown in it.
    if (inputType_ == Mobile && !number.isEmpty()) {
        // validate takes a non-const string and position, so it works on a copy. For example, a
        // 12-digit number fails the length rule and the field stays as it was, though the number
        // is still kept for sending.
        QString candidate = number;
        int pos = 0;
        if (textField_->validator()->validate(candidate, pos) == QValidator::Acceptable)
            textField_->setText(number);
    }
}

void InputView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the underline comes back on show; the result line stays hidden until changeResultLable
    // shows it.
    if (bottomLine_) bottomLine_->show();
    // Only the code and password kinds take focus on their own, and only on their first show;
    // later shows leave focus alone.
    if (!focusedOnce_ && (inputType_ == Code || inputType_ == Password)) {
        focusedOnce_ = true;
        // Once the screen that holds the row is on the window.
        const QPointer<QLineEdit> field(textField_);
        // Queued so it runs after the show has finished; the visibility check skips a row that has
        // been hidden again in the meantime.
        QMetaObject::invokeMethod(
            textField_,
            [field] {
                if (field && field->isVisible()) field->setFocus();
            },
            Qt::QueuedConnection);
    }
}

void InputView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only lines that are siblings need hiding here; as children they already hide with the row.
    if (bottomLine_ && bottomLine_->parent() != this) bottomLine_->hide();
    if (resultLabel_ && resultLabel_->parent() != this) resultLabel_->hide();
}

// The underline and the result line follow the row.
void InputView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Without a parent, the lines are the row's own children and move with it.
    if (!parentWidget()) return;
    // These use the same offsets as the constructor: 10 to the left, and 55 and 61 down.
    if (bottomLine_) bottomLine_->move(x() - 10, y() + 55);
    if (resultLabel_) resultLabel_->move(x() - 10, y() + 61);
}

bool InputView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textField_) {
        if (event->type() == QEvent::FocusIn) setUnderline(bottomLine_, look::kBrandOrange);
        if (event->type() == QEvent::FocusOut) setUnderline(bottomLine_, look::kLightGreyText);
    } else if (watched == resultLabel_ && event->type() == QEvent::MouseButtonRelease) {
        // Every release on the result line is swallowed; only a link-styled line (isEnable_) with
        // a callback set passes on the field's text.
        if (loginCallBack_ && isEnable_) loginCallBack_(textField_->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InputView::textEdited(const QString& text) {
    if (text.isEmpty()) {
        // Also the clear button: the line goes and the input is not valid.
        changeResultLable(true, QString(), false);
        if (inputResultCallBack_) inputResultCallBack_(false);
        return;
    }
    // For mobile numbers the check also decides the red message, so they go through
    // checkTelephoneNumber, which reports the result itself.
    if (inputType_ == Mobile) {
        checkTelephoneNumber(text);
        return;
    }
    // Other kinds only report validity and never show a message while typing.
    if (inputResultCallBack_) inputResultCallBack_(isValidInput(text));
}

void InputView::checkTelephoneNumber(const QString& candidate) {
    const bool valid = isValidInput(candidate);
    // The format error appears only once all 11 characters are typed. For example, 10 digits hide
    // the line while reporting invalid, and 11 digits that fail the check show the message.
    if (valid || candidate.size() != 11)
        changeResultLable(true, QString(), false);
    else
        changeResultLable(false, "输入手机号格式不正确！", false);
    if (inputResultCallBack_) inputResultCallBack_(valid);
}

void InputView::changeResultLable(bool hide, const QString& message, bool isAllreadyRegist) {
    // isEnable_ is reset on every call, so the line is a link only while a message shown with
    // isAllreadyRegist true is up; the next call of any kind turns the link off.
    isEnable_ = false;
    resultLabel_->setText(message);
    QFont font = Fonts::systemFont(look::kCaptionFontSize);
    if (!hide && isAllreadyRegist) {
        font.setUnderline(true);
        isEnable_ = true;
    }
    resultLabel_->setFont(font);
    resultLabel_->setCursor(isEnable_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    resultLabel_->setVisible(!hide);
    // Raised so that a sibling line is drawn above the screen's other widgets.
    if (!hide) resultLabel_->raise();
}

void InputView::setCodeButtonTappable(bool tappable) {
    if (!getCodeButton_) return;
    // Untappable means mouse events pass through the button rather than the button being disabled;
    // the greyed colour comes only from the style sheet below.
    getCodeButton_->setAttribute(Qt::WA_TransparentForMouseEvents, !tappable);
    getCodeButton_->setStyleSheet(
        QString("QPushButton { border: none; background: transparent; color: %1; }")
            .arg(tappable ? look::kGreyText : look::kLightGreyText));
}

void InputView::sendMessage() {
    // One request at a time: a tap while one is under way or while counting sends nothing.
    if (sending_ || (timer_ && timer_->isRunning())) return;
    // This checks the stored number, not the field text; the number must pass the telephone check
    // and be exactly 11 characters.
    if (!RegularTool::checkTelephoneNumber(telephoneNumber_) || telephoneNumber_.size() != 11) {
        HUDTool::showErrorOnTheWindow("验证码发送失败，请重试", 1.0);
        return;
    }
    // Both the answer handler and the failure handler clear this, so every request ends with
    // sending_ false.
    sending_ = true;
    // captcha carries currentCode_, which stays empty until a picture code is entered in the
    // prompt.
    api_.post("Frame/SendMessage", {{"mobiles", telephoneNumber_},
                                    {"flag", "REG"},
                                    {"captcha", currentCode_},
                                    {"para3", "0"}})
        .detached()
        .overlay()
        .answered([this](const QJsonObject& answer) {
            sending_ = false;
            const QString code = Envelope::code(answer);
            qCInfo(lcRegistration) << "SMS code request answered" << code;
            // Code "0" starts the countdown at once, with the first tick showing the full 60, and
            // closes any picture-code prompt.
            if (code == "0") {
                HUDTool::showErrorOnTheWindow("验证码发送成功", 1.0);
                timer_->fireNowAndRepeat();
                closeAlert();
            } else if (code == "98") {
                HUDTool::showErrorOnTheWindow("操作过于频繁，请稍后再试", 1.0);
                closeAlert();
            } else if (code == "80") {
                // Code "80" opens the picture-code prompt, or calls changPicCode when the prompt
                // is already open.
                showPicCodeView();
            } else if (code == "128") {
                // Code "128" keeps the prompt open and shows its error line so the picture code
                // can be typed again.
                if (alertView_ && alertView_->errorLabel()) alertView_->errorLabel()->show();
            } else {
                HUDTool::showErrorOnTheWindow("验证码发送失败，请重试", 1.0);
                closeAlert();
            }
        })
        .fail([this] {
            sending_ = false;
            // A failed request leaves any open prompt in place.
            HUDTool::showErrorOnTheWindow("验证码发送失败，请重试", 1.0);
        });
}

void InputView::countdownTick() {
    // restTime_ counts down from 60, so the ticks show 60s, 59s, … 1s. The tick after 1s, with
    // restTime_ at 0, stops the timer and resets the count for the next send.
    if (restTime_ >= 1) {
        getCodeButton_->setText(QString("%1s后重新发送").arg(restTime_));
        setCodeButtonTappable(false);
        --restTime_;
        return;
    }
    // Pausing is what lets sendMessage accept a tap again, because it refuses while the timer is
    // running.
    timer_->pause();
    getCodeButton_->setText("重新发送");
    restTime_ = kCountdownSeconds;
    setCodeButtonTappable(true);
}

void InputView::showPicCodeView() {
    // isImgCode_ stays true until the prompt is closed by closeAlert or cancelled.
    isImgCode_ = true;
    if (alertView_) {
        alertView_->changPicCode();
        return;
    }
    // The prompt has no parent, so the row closes it itself, in closeAlert and in the destructor.
    auto* alert = new VTAlertView("请输入图形验证码", "", 1, 3, nullptr, {"取消", "确定"});
    alertView_ = alert;
    alert->setTelephone(telephoneNumber_);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView* shown, qint64 index) {
        // Index 1 takes the typed picture code and sends again, leaving the prompt open so the
        // answer can close it or mark the code wrong; an empty code sends nothing.
        if (index == 1) {
            currentCode_ = shown->codeTextField() ? shown->codeTextField()->text() : QString();
            if (!currentCode_.isEmpty()) sendMessage();
            return;
        }
        // Any other index dismisses the prompt and drops the picture code and the prompt state.
        shown->closeView();
        currentCode_ = QStringLiteral("");
        alertView_ = nullptr;
        isImgCode_ = false;
    }));
}

// currentCode_ is left as it was, so a later send still carries the last picture code entered.
void InputView::closeAlert() {
    if (!alertView_) return;
    isImgCode_ = false;
    alertView_->closeView();
    alertView_ = nullptr;
}

void InputView::isInputRightCode(const std::function<void()>& finished) {
    // A second check while one is under way is ignored, and its `finished` is never called.
    if (checking_) return;
    checking_ = true;
    // Sends the stored number together with the field's current text.
    api_.post("Frame/CheckRegCode", {{"mobile", telephoneNumber_}, {"regcode", textField_->text()}})
        .overlay()
        .answered([this, finished](const QJsonObject& answer) {
            checking_ = false;
            // Only success is reported through codeCallBack_; a rejected code shows a message and
            // tells the screen nothing besides `finished`.
            if (Envelope::succeeded(answer)) {
                if (codeCallBack_) codeCallBack_(true);
            } else {
                HUDTool::showErrorOnTheWindow("验证码错误，请重新输入", 1.0);
            }
            if (finished) finished();
        })
        .fail([this, finished] {
            // A failed request shows nothing; it only clears the guard and runs `finished`.
            checking_ = false;
            if (finished) finished();
        });
}
