#include "shell/VTTabBarButton.h"

#include <QPainter>

VTTabBarButton::VTTabBarButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void VTTabBarButton::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

QRect VTTabBarButton::imageRectForContentRect(const QRect&) const {
    return QRect(width() / 2 - 14, 4, 28, 28);
}

void VTTabBarButton::showUnreadFlag(bool show) {
    if (show && !redFlag_) {
        redFlag_ = new QWidget(this);
        redFlag_->setObjectName("RedFlag");
        redFlag_->setAttribute(Qt::WA_StyledBackground, true);
        redFlag_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        redFlag_->setStyleSheet("#RedFlag { background-color: red; border-radius: 5px; }");
        placeRedFlag();
    }
    if (redFlag_) redFlag_->setVisible(show);
}

// Top 3 points below the button's top, centred 14 points right of the button's centre.
void VTTabBarButton::placeRedFlag() {
    if (redFlag_) redFlag_->setGeometry(width() / 2 + 14 - 5, 3, 10, 10);
}

void VTTabBarButton::resizeEvent(QResizeEvent*) {
    placeRedFlag();
}

// The icon of the current state only: a pressed button looks like a released one.
void VTTabBarButton::paintEvent(QPaintEvent*) {
    const QPixmap& icon = selected_ && !selectedImage_.isNull() ? selectedImage_ : image_;
    if (icon.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(imageRectForContentRect(rect()), icon);
}
