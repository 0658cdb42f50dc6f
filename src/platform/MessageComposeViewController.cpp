/*
 * Builds a composer screen from fixed-position widgets: a bar with a centred title and cancel and
 * send buttons, a recipients line and a read-only body, all sized to the screen's width.
 * Recipients, body and title must be set before viewDidLoad, since the widgets copy them then.
 * Either button ends the composer through finish(), which reports the result to the completion at
 * most once. A send records the message in a file-local State shared by all instances, which the
 * testing hooks read and change.
 */
#include "platform/MessageComposeViewController.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Singletons.h"

namespace {
// Shared by every composer: the log of sent messages, an optional override of canSendText() and
// the forced-failure switch.
struct State {
    QList<MessageComposeViewController::Message> sent;
    std::optional<bool> canSend;
    bool sendFails = false;
};
State& state() {
    static State value;
    Singletons::registerReset(&MessageComposeViewController::resetForTesting);
    return value;
}
constexpr int kBarHeight = 64;
}  // namespace

MessageComposeViewController::MessageComposeViewController(QObject* parent)
    : ViewController(parent) {}

bool MessageComposeViewController::canSendText() {
    // A test override, when set, wins over the setting.
    if (state().canSend) return *state().canSend;
    // Unset, the setting defaults to "1"; any value other than "0" after trimming counts as able
    // to send, so " 0 " means unable and "no" means able.
    return Settings::value("VANTIRO_CAN_SEND_TEXT", "1").trimmed() != "0";
}

void MessageComposeViewController::viewDidLoad() {
    QWidget* root = view();
    root->setObjectName("messageCompose");
    root->setStyleSheet("QWidget#messageCompose { background: white; }");
    const int width = Screen::width();

    auto* bar = new QWidget(root);
    bar->setObjectName("composeBar");
    bar->setStyleSheet(
        "QWidget#composeBar { background: #F7F7F7; border-bottom: 1px solid #D0D0D0; }");
    bar->setGeometry(0, 0, width, kBarHeight);
    auto* title = new Label(navigationTitle_, bar);
    title->setObjectName("composeTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(
        "color: black; font-weight: bold; font-size: 18px; background: transparent;");
    // The title spans the width between the two 64 px buttons, 80 px in from each side.
    title->setGeometry(80, 20, width - 160, 44);
    cancelButton_ = new QPushButton(QStringLiteral("取消"), bar);
    cancelButton_->setObjectName("composeCancel");
    cancelButton_->setGeometry(8, 20, 64, 44);
    sendButton_ = new QPushButton(QStringLiteral("发送"), bar);
    sendButton_->setObjectName("composeSend");
    sendButton_->setGeometry(width - 72, 20, 64, 44);
    for (QPushButton* button : {cancelButton_.data(), sendButton_.data()}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            "QPushButton { color: #15B1FF; border: none; background: transparent; font-size: 16px; "
            "}");
    }
    connect(cancelButton_, &QPushButton::clicked, this, [this] { finish(Result::Cancelled); });
    connect(sendButton_, &QPushButton::clicked, this, [this] {
        // A forced failure records nothing in the sent log.
        if (state().sendFails) {
            finish(Result::Failed);
            return;
        }
        // Records the recipients and body as they stand when send is tapped.
        state().sent.append({recipients_, body_});
        finish(Result::Sent);
    });

    auto* to = new Label(QStringLiteral("收件人: ") + recipients_.join(", "), root);
    to->setObjectName("composeRecipients");
    to->setStyleSheet(
        "color: #323232; background: transparent; font-size: 15px; "
        "border-bottom: 1px solid #E0E0E0; padding-left: 12px;");
    to->setGeometry(0, kBarHeight, width, 44);

    auto* body = new QPlainTextEdit(body_, root);
    body->setObjectName("composeBody");
    body->setReadOnly(true);
    body->setFrameShape(QFrame::NoFrame);
    body->setStyleSheet("color: #323232; background: white; font-size: 15px;");
    body->setGeometry(12, kBarHeight + 52, width - 24, 200);
}

void MessageComposeViewController::finish(Result result) {
    // Guards against a second report, such as a cancel tap after a send.
    if (finished_) return;
    finished_ = true;
    if (completion_) completion_(this, result);
}

QList<MessageComposeViewController::Message> MessageComposeViewController::sentMessages() {
    return state().sent;
}

void MessageComposeViewController::setCanSendTextForTesting(std::optional<bool> can) {
    state().canSend = can;
}

void MessageComposeViewController::setSendFailsForTesting(bool fails) {
    state().sendFails = fails;
}

void MessageComposeViewController::resetForTesting() {
    // Clears the sent log, the override and the failure switch together.
    state() = State();
}
