/*
 * Builds a feedback screen: a white band holding a text view with a grey placeholder label, and an
 * upload button in the navigation bar that submits. Typing toggles the placeholder. Submitting
 * checks the text, posts it with the stored user id and, on success, shows a toast and pops this
 * screen if it is still on top.
 */
#include "account/FeedbackViewController.h"

#include <QJsonObject>

#include "account/AccountBar.h"
#include "platform/BoundTo.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "services/AppKeys.h"
#include "services/EmjoCheckTool.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr int kFeedbackTextTop = 84;
constexpr int kTextHeight = 150;
constexpr int kFeedbackMargin = 12;
}  // namespace

FeedbackViewController::FeedbackViewController(QObject* parent) : RootViewController(parent) {}

void FeedbackViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setupCommonUI();
}

void FeedbackViewController::setupCommonUI() {
    AccountBar::creatWithBack(this, "意见反馈");
    customNavBar()->creatUploadButtonWithBlock(boundTo(this, [this] { rightBarItemClick(); }));

    const int width = Screen::width();
    // A white band between two lines, the text view inside it.
    auto* band = new QWidget(view());
    band->setObjectName("feedbackBand");
    // The band starts one point above the text view and is two points taller, so its top and
    // bottom borders sit just outside the 150-point text area.
    band->setGeometry(0, kFeedbackTextTop - 1, width, kTextHeight + 2);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(
        QString("QWidget#feedbackBand { background: white; border-top: 1px solid %1;"
                " border-bottom: 1px solid %1; }")
            .arg(look::kSeparator));
    band->show();

    textView_ = new TextView(view());
    textView_->setObjectName("feedbackText");
    // The margins are 12 points on each side, so on a 375-wide screen the text view is 351 wide.
    textView_->setGeometry(kFeedbackMargin, kFeedbackTextTop, width - 2 * kFeedbackMargin,
                           kTextHeight);
    textView_->setFont(Fonts::systemFont(look::kBodyFontSize));
    textView_->setStyleSheet(
        QString("QPlainTextEdit { color: %1; background: white; border: none; }")
            .arg(look::kStrongText));
    textView_->setDidChange(boundTo(this, [this] { textViewDidChange(); }));
    textView_->show();

    placeHolderLabel_ = new Label("请输入您的反馈信息", textView_);
    placeHolderLabel_->setObjectName("placeHolderLabel");
    placeHolderLabel_->setGeometry(8, 5, textView_->width() - 8, 20);
    placeHolderLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    placeHolderLabel_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kLightGreyText));
    // Mouse events pass through the placeholder, so a tap on it still reaches the text view
    // beneath.
    placeHolderLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeHolderLabel_->show();
}

void FeedbackViewController::textViewDidChange() {
    // The placeholder shows only while the text is completely empty.
    placeHolderLabel_->setVisible(textView_->text().isEmpty());
}

void FeedbackViewController::rightBarItemClick() {
    const QString content = textView_->text();
    // Only an entirely empty text is refused here; text made only of spaces goes on to the emoji
    // check and the post.
    if (content.isEmpty()) {
        HUDTool::showErrorOnTheWindow("反馈内容不能为空！", 1.0);
        return;
    }
    if (EmjoCheckTool::stringContainsEmoji(content)) {
        HUDTool::showErrorOnTheWindow("反馈内容不能包含表情符号！", 1.0);
        return;
    }
    textView_->clearFocus();
    const QJsonObject parameters{{"userId", storedText(StoredKey::kUserID)}, {"content", content}};
    // The answer is handled also after the user left: the toasts show, the pop is skipped.
    api_.post("MobileBusi/AddFeedback", parameters)
        .overlay()
        .detached()
        .refusalSeconds(1.5)
        .doneToast("反馈成功", 1.5)
        .done([this](const QJsonObject&) {
            // The pop happens only when this screen is still the top one, so a user who has moved
            // on is not pulled back.
            if (navigationController() && navigationController()->topViewController() == this)
                navigationController()->popViewController(true);
        })
        .failEvenIfGone(
            [] { HUDTool::showErrorOnTheWindow("连接服务器异常，请检查网络后重试", 1.0); });
}
