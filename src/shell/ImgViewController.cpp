/*
 * Shows one image full screen on black, with a translucent bar holding cancel and confirm buttons.
 * viewDidLoad builds the views and lays them out through viewDidLayoutSubviews. The navigation bar
 * is hidden while this screen shows and restored in viewWillDisappear. Cancel pops the screen;
 * confirm only runs the stored callback.
 */
#include "shell/ImgViewController.h"

#include <QPushButton>

#include "platform/FitImageView.h"
#include "platform/NavigationController.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kToolBarHeight = 44;
constexpr int kButtonWidth = 70;

QPushButton* toolButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFont(Fonts::systemFont(look::kTitleFontSize));
    button->setStyleSheet("QPushButton { color: white; border: none; background: transparent; }");
    return button;
}
}  // namespace

ImgViewController::ImgViewController() = default;

void ImgViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    QWidget* root = view();
    scrollView_ = new QWidget(root);
    scrollView_->setObjectName("ImgViewScroll");
    scrollView_->setAttribute(Qt::WA_StyledBackground, true);
    scrollView_->setStyleSheet("#ImgViewScroll { background-color: black; }");
    imgView_ = new FitImageView(scrollView_);
    imgView_->setObjectName("ImgViewImage");
    // image_ is converted to a pixmap here, when the view loads.
    imgView_->setPixmap(QPixmap::fromImage(image_));

    toolBar_ = new QWidget(root);
    toolBar_->setObjectName("ImgViewToolBar");
    toolBar_->setAttribute(Qt::WA_StyledBackground, true);
    toolBar_->setStyleSheet("#ImgViewToolBar { background-color: rgba(0, 0, 0, 153); }");
    cancelButton_ = toolButton("取消", toolBar_);
    sureButton_ = toolButton("确定", toolBar_);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelClick(); });
    connect(sureButton_, &QPushButton::clicked, this, [this] { sureButtonclick(); });
    viewDidLayoutSubviews();
    // The picker lays the screen out again here, so the views above come first.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void ImgViewController::viewDidLayoutSubviews() {
    // Returns early while the views do not exist yet.
    if (!scrollView_) return;
    const QRect bounds = view()->rect();
    scrollView_->setGeometry(bounds);
    imgView_->setGeometry(scrollView_->rect());
    // The bar spans the full width along the bottom 44 points: on a 375 by 667 view it sits at y
    // 623. The buttons are 70 wide at either end, the confirm one at x 305.
    toolBar_->setGeometry(0, bounds.height() - kToolBarHeight, bounds.width(), kToolBarHeight);
    cancelButton_->setGeometry(0, 0, kButtonWidth, kToolBarHeight);
    sureButton_->setGeometry(bounds.width() - kButtonWidth, 0, kButtonWidth, kToolBarHeight);
}

void ImgViewController::viewWillDisappear(bool animated) {
    RootViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void ImgViewController::cancelClick() {
    // Pops with animation, which leads to viewWillDisappear showing the bar again.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ImgViewController::sureButtonclick() {
    // Confirming does not pop the screen; with no callback set, it does nothing.
    if (sureCallBack_) sureCallBack_();
}
