/*
 * Builds the leave-a-message form in a scroll view, checks the message and the contact fields, and
 * hands them with peerId_ to the chat kit's leaveMessage. viewDidLoad registers the tap and
 * keyboard observers, then createUI lays out the widgets at fixed offsets derived from the screen
 * width. submitAction validates in a fixed order and uses submitting_ to block a second submit. It
 * reports the kit's answer by an alert on the form or a toast on the window, and on success it
 * returns to the navigation root a second later.
 */
#include "chat/KFChatRoomGuestBookViewController.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/Gestures.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NavigationStack.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"

namespace {
// Shown over the empty message box; it is restored whenever editing ends with no text.
const char* kMessagePlaceholder = "请留言 ~";
// How long an alert stays up, and the delay before the form goes back to the root after a success.
constexpr int kMessageMs = 1000;

QLabel* hintLabel(QWidget* parent, const QString& text, const QRect& frame) {
    auto* label = new Label(text, parent);
    label->setGeometry(frame);
    label->setFont(Fonts::systemFont(look::kBodyFontSize));
    label->setStyleSheet("color: black; background: transparent;");
    return label;
}

TextField* contactField(QWidget* parent, const QString& placeholder, const QRect& frame) {
    auto* field = new TextField(parent);
    field->setGeometry(frame);
    field->setFont(Fonts::systemFont(look::kTitleFontSize));
    field->setPlaceholderText(placeholder);
    field->setStyleSheet("background: white; border: 1px solid lightgray; border-radius: 5px;");
    return field;
}
}  // namespace

// The whole text must be 8 to 15 digits. "12345678" passes, "1234567" is one digit short, and
// "1234-5678" fails on the dash.
bool KFChatRoomGuestBookViewController::checkPhoneNumber(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern("[0-9]{8,15}"));
    return pattern.match(text).hasMatch();
}

bool KFChatRoomGuestBookViewController::checkEmailName(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"));
    return pattern.match(text).hasMatch();
}

void KFChatRoomGuestBookViewController::viewDidLoad() {
    setTitle("留言板");
    view()->setStyleSheet("background: #F4F4F6;");
    // A tap on the form's background takes focus from all three inputs.
    Gestures::onTap(view(), [this] { tapAction(); });
    NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::kWillShowNotification, [this](const Notification&) { keyboardShow(); });
    NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::kWillHideNotification, [this](const Notification&) { keyboardHide(); });
    createUI();
}

void KFChatRoomGuestBookViewController::createUI() {
    // The content size equals the frame, so the content can only scroll once keyboardShow makes
    // the frame shorter.
    const int w = Screen::width();
    const int h = Screen::height();
    scrollView_ = new ScrollView(view());
    scrollView_->setGeometry(0, 0, w, h - look::kNavigationBarHeight);
    scrollView_->setContentSize(QSizeF(w, h - look::kNavigationBarHeight));
    QWidget* content = scrollView_->contentView();

    messageLabel_ = hintLabel(content, "请留言, 我们将尽快联系您!", QRect(20, 20, w - 40, 30));
    messageTextView_ = new TextView(content);
    messageTextView_->setObjectName("messageTextView");
    messageTextView_->setGeometry(20, 60, w - 40, 120);
    messageTextView_->setFont(Fonts::systemFont(look::kTitleFontSize));
    messageTextView_->setStyleSheet(
        "background: white; border: 1px solid lightgray; border-radius: 10px;");
    messageTextView_->setDidBeginEditing([this] { textLabel_->setText(QString()); });
    messageTextView_->setDidEndEditing([this] {
        if (messageTextView_->text().isEmpty()) textLabel_->setText(kMessagePlaceholder);
    });
    messageLabel2_ =
        hintLabel(content, "请务必留下您的联系方式, 方便我们联系您!", QRect(20, 190, w - 40, 30));
    phoneIcon_ = new ImageView(content);
    phoneIcon_->setGeometry(20, 230, 35, 35);
    phoneIcon_->setImage(AppImages::imageNamed("leave_message_phone"));
    phoneTextField_ = contactField(content, "联系电话 ~", QRect(60, 230, w - 80, 35));
    phoneTextField_->setObjectName("phoneTextField");
    phoneTextField_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    emailIcon_ = new ImageView(content);
    emailIcon_->setGeometry(20, 275, 35, 35);
    emailIcon_->setImage(AppImages::imageNamed("leave_message_email"));
    emailTextField_ = contactField(content, "邮箱 ~", QRect(60, 275, w - 80, 35));
    emailTextField_->setObjectName("emailTextField");

    // Laid over the top of the text view at the same y (60), inset 5 points. It is made after the
    // text view so it is drawn above it, and it ignores the mouse so taps reach the text view
    // beneath.
    textLabel_ = new Label(kMessagePlaceholder, content);
    textLabel_->setObjectName("textLabel");
    textLabel_->setGeometry(20 + 5, 60, w - 40 - 5, 35);
    textLabel_->setFont(Fonts::systemFont(look::kRowFontSize));
    textLabel_->setWordWrap(true);
    textLabel_->setStyleSheet("color: lightgray; background: transparent;");
    textLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    submitBtn_ = new QPushButton("留  言", content);
    submitBtn_->setObjectName("submitBtn");
    submitBtn_->setGeometry(20, 340, w - 40, 35);
    submitBtn_->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    submitBtn_->setStyleSheet("color: white; background: #20DA9B; border: none;");
    connect(submitBtn_, &QPushButton::clicked, this, [this] { submitAction(); });
    scrollView_->show();
}

void KFChatRoomGuestBookViewController::tapAction() {
    messageTextView_->clearFocus();
    phoneTextField_->clearFocus();
    emailTextField_->clearFocus();
}

// Shortens the scroll view by the keyboard's height. It then scrolls the content 60 points, which
// brings the message box (y 60) to the top of what stays visible.
void KFChatRoomGuestBookViewController::keyboardShow() {
    const QRect frame(0, 0, Screen::width(),
                      Screen::height() - Keyboard::kHeight - look::kNavigationBarHeight);
    Animations::animate(scrollView_, "geometry", frame, 250);
    Animations::animate(scrollView_, "contentOffset", QPointF(0, 60), 250);
}

void KFChatRoomGuestBookViewController::keyboardHide() {
    // The height is restored, but the content offset is left where keyboardShow put it.
    const QRect frame(0, 0, Screen::width(), Screen::height() - look::kNavigationBarHeight);
    Animations::animate(scrollView_, "geometry", frame, 250);
}

void KFChatRoomGuestBookViewController::submitAction() {
    const QString message = messageTextView_->text();
    const QString phone = phoneTextField_->text();
    const QString email = emailTextField_->text();
    // The checks run in this order, and each one alerts and returns before the submitting_ guard
    // is reached. A missing message is reported first, even when the contact fields are wrong too.
    if (message.isEmpty()) return showAlertViewControllerWithTitle("留言内容不能为空");
    if (phone.isEmpty() && email.isEmpty())
        return showAlertViewControllerWithTitle("联系方式(电话、邮箱)至少填写一项");
    if (!phone.isEmpty() && !checkPhoneNumber(phone))
        return showAlertViewControllerWithTitle("您输入的号码有误,请重新输入");
    if (!email.isEmpty() && !checkEmailName(email))
        return showAlertViewControllerWithTitle("您的邮箱格式不正确,请重新输入");
    // One form at a time: a second tap while the kit works submits nothing.
    if (submitting_) return;
    submitting_ = true;
    // The outcome is told also to a user who went back before the kit answered: by the form
    // while it is on its stack, else by the window.
    auto onForm = boundTo(this, [this](const QString& text, bool succeeded, bool& told) {
        // After a failure the form may be submitted again. After a success submitting_ stays true,
        // so later taps submit nothing.
        if (!succeeded) submitting_ = false;
        // told is set before the early return, so tell knows whether the window must show the text
        // instead.
        told = isOnNavigationStack(this);
        if (!told) return;
        showAlertViewControllerWithTitle(text);
        // Back at the root a second later, unless the user left the form meanwhile.
        if (succeeded)
            QTimer::singleShot(kMessageMs, this, [this] {
                // Checked again at the timer's end, because the user may have left the form within
                // that second.
                if (isOnNavigationStack(this))
                    navigationController()->popToRootViewController(true);
            });
    });
    auto tell = [onForm](const QString& text, bool succeeded) mutable {
        // When onForm does not set it, told stays false and the window shows the text.
        bool told = false;
        onForm(text, succeeded, told);
        if (!told) HUDTool::showErrorOnTheWindow(text, HUDTool::kToastSeconds);
    };
    // The kit's callbacks are bound to the application object rather than to the form; only onForm
    // is bound to the form.
    QCoreApplication* app = QCoreApplication::instance();
    ChatKit::sharedInstance()->leaveMessage(
        peerId_, phone, email, message,
        boundToGuiThread(app, [tell]() mutable { tell(QStringLiteral("留言成功"), true); }),
        boundToGuiThread(app, [tell](const QString& reason) mutable {
            // A form that never reached the service says so.
            tell(ChatKit::isUnreachable(reason) ? QStringLiteral("连接客服失败，留言未发出")
                                                : QStringLiteral("留言失败"),
                 false);
        }));
}

void KFChatRoomGuestBookViewController::showAlertViewControllerWithTitle(const QString& text) {
    // The inputs lose focus before the alert is shown.
    tapAction();
    auto* alert = new AlertController(QString(), text);
    alert->show();
    // The timer is parented to the alert and deletes it after kMessageMs (1 s).
    QTimer::singleShot(kMessageMs, alert, [alert] { alert->deleteLater(); });
}
