/*
 * Builds the submission-confirmation page: a navigation bar with back and close buttons, a
 * finished mark, a title and a wrapped detail text. isToShowLeft_ must be set before viewDidLoad
 * runs, because the buttons' visibility is fixed there and never changed afterwards. Back pops the
 * navigation stack. Close runs the close callback and then dismisses the page without animation.
 */
#include "account/UploadSuccessViewController.h"

#include "account/NoticeViews.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Look.h"

UploadSuccessViewController::UploadSuccessViewController(QObject* parent)
    : RootViewController(parent) {}

void UploadSuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    naviBar_ = NoticeViews::pushedPage(this, "实名认证");
    QWidget* root = view();
    const int w = Screen::width();
    leftBtn_ = NoticeViews::imageButton(naviBar_, "leftBtn", "chevron_left", QRect(15, 32, 12, 20),
                                        QSize(12, 20));
    // The clear area around the arrow that takes the same tap.
    leftClearBtn_ = NoticeViews::imageButton(naviBar_, "leftClearBtn", QString(),
                                             QRect(0, 20, 60, 44), QSize());
    rightBtn_ = NoticeViews::imageButton(naviBar_, "rightBtn", "Close", QRect(w - 54, 20, 44, 44),
                                         QSize(20, 20));
    // Both the arrow and the wider clear area run the same slot, so a tap anywhere in the 60 by 44
    // corner goes back.
    for (QPushButton* left : {leftBtn_.data(), leftClearBtn_.data()})
        connect(left, &QPushButton::clicked, this, &UploadSuccessViewController::leftBtnClick);
    connect(rightBtn_, &QPushButton::clicked, this, &UploadSuccessViewController::rightBtnClick);

    NoticeViews::finishedMark(root);
    titleLabel_ =
        NoticeViews::label(root, "titleLabel", 20, look::kTitleText, QRect(20, 214, w - 40, 30));
    titleLabel_->setText("资料提交成功");
    detailLabel_ = NoticeViews::label(root, "detailLabel", look::kBodyFontSize, look::kGreyText,
                                      QRect(30, 254, w - 60, 60));
    detailLabel_->setWordWrap(true);
    detailLabel_->setText("您的实名认证资料正在审核中，审核结果将在1-3个工作日内通知您");

    // Pushed: back only; presented: close only.
    leftBtn_->setHidden(!isToShowLeft_);
    // With isToShowLeft_ false, only the close button is visible. With it true, only the back
    // arrow is visible.
    rightBtn_->setHidden(isToShowLeft_);
    // The clear tap area follows the arrow, so a presented page has no invisible back area left
    // over the bar.
    leftClearBtn_->setHidden(leftBtn_->isHidden());
}

void UploadSuccessViewController::leftBtnClick() {
    // A page with no navigation controller ignores the back tap.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void UploadSuccessViewController::rightBtnClick() {
    // The stack under this screen goes back to its root first, then this screen goes.
    QPointer<UploadSuccessViewController> self(this);
    if (closeCallBack_) closeCallBack_();
    if (self) dismissViewController(false);
}
