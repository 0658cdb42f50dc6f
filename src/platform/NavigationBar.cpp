#include "platform/NavigationBar.h"

#include <QLabel>
#include <QPushButton>

NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance value;
    return value;
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName("NavigationBar");
    const Appearance& look = appearance();
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString("NavigationBar { background-color: %1; }").arg(look.barTint.name()));
    titleLabel_ = new QLabel(this);
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(look.titleFont);
    titleLabel_->setStyleSheet(QString("color: %1;").arg(look.titleColor.name()));
    backButton_ = new QPushButton(QStringLiteral("‹"), this);
    backButton_->setObjectName("NavigationBarBack");
    backButton_->setFlat(true);
    backButton_->setFont(look.buttonFont);
    backButton_->setStyleSheet(
        QString("QPushButton { color: %1; border: none; font-size: 28px; }").arg(look.tint.name()));
    backButton_->hide();
    connect(backButton_, &QPushButton::clicked, this, [this] {
        if (onBack) onBack();
    });
}

void NavigationBar::setTitle(const QString& title) {
    titleLabel_->setText(title);
}
QString NavigationBar::title() const {
    return titleLabel_->text();
}
void NavigationBar::setBackVisible(bool visible) {
    backButton_->setVisible(visible);
}

void NavigationBar::resizeEvent(QResizeEvent*) {
    titleLabel_->setGeometry(60, 20, width() - 120, 44);
    backButton_->setGeometry(0, 20, 50, 44);
}
