#include "account/FeedbackViewController.h"

#include <QJsonObject>
#include <QLabel>

#include "account/AccountBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/EmjoCheckTool.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr int kTextTop = 84;
constexpr int kTextHeight = 150;
constexpr int kMargin = 12;
}  // namespace

FeedbackViewController::FeedbackViewController(QObject* parent) : RootViewController(parent) {}

void FeedbackViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setupCommonUI();
}

void FeedbackViewController::setupCommonUI() {
    AccountBar::creatWithBack(this, "意见反馈");
    QPointer<FeedbackViewController> self(this);
    customNavBar()->creatUploadButtonWithBlock([self] {
        if (self) self->rightBarItemClick();
    });

    const int width = Screen::width();
    // A white band between two lines, the text view inside it.
    auto* band = new QWidget(view());
    band->setObjectName("feedbackBand");
    band->setGeometry(0, kTextTop - 1, width, kTextHeight + 2);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(
        "QWidget#feedbackBand { background: white; border-top: 1px solid #D4D4D4;"
        " border-bottom: 1px solid #D4D4D4; }");
    band->show();

    textView_ = new TextView(view());
    textView_->setObjectName("feedbackText");
    textView_->setGeometry(kMargin, kTextTop, width - 2 * kMargin, kTextHeight);
    textView_->setFont(Fonts::systemFont(14));
    textView_->setStyleSheet("QPlainTextEdit { color: #444444; background: white; border: none; }");
    textView_->setDidChange([self] {
        if (self) self->textViewDidChange();
    });
    textView_->show();

    placeHolderLabel_ = new QLabel("请输入您的反馈信息", textView_);
    placeHolderLabel_->setObjectName("placeHolderLabel");
    placeHolderLabel_->setGeometry(8, 5, textView_->width() - 8, 20);
    placeHolderLabel_->setFont(Fonts::systemFont(14));
    placeHolderLabel_->setStyleSheet("color: #909090; background: transparent;");
    placeHolderLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeHolderLabel_->show();
}

void FeedbackViewController::textViewDidChange() {
    placeHolderLabel_->setVisible(textView_->text().isEmpty());
}

void FeedbackViewController::rightBarItemClick() {
    const QString content = textView_->text();
    if (content.isEmpty()) {
        HUDTool::showErrorOnTheWindow("反馈内容不能为空！", 1.0);
        return;
    }
    if (EmjoCheckTool::stringContainsEmoji(content)) {
        HUDTool::showErrorOnTheWindow("反馈内容不能包含表情符号！", 1.0);
        return;
    }
    textView_->clearFocus();
    const QJsonObject parameters{
        {"userId", UserDefaults::standardUserDefaults().stringForKey(StoredKey::kUserID)},
        {"content", content}};
    // The answer is handled also after the user left: the toast shows, the pop finds nothing.
    QPointer<FeedbackViewController> self(this);
    VTNetworkingTool::sharedInstance()->post(
        "MobileBusi/AddFeedback", parameters, true,
        [self](const QJsonObject& answer) {
            if (!Envelope::succeeded(answer)) {
                HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.5);
                return;
            }
            HUDTool::showErrorOnTheWindow("反馈成功", 1.5);
            if (self && self->navigationController() &&
                self->navigationController()->topViewController() == self)
                self->navigationController()->popViewController(true);
        },
        [] { HUDTool::showErrorOnTheWindow("连接服务器异常，请检查网络后重试", 1.0); });
}
