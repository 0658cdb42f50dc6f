/*
 * Makes the orange footer button and wraps it in a screen-wide footer; each new footer takes the
 * button as its child.
 */
#include "account/FooterButton.h"

#include <QPushButton>

#include "platform/Screen.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace footerButton {

namespace {
constexpr int kFooterButtonHeight = 45;
constexpr int kSideMargin = 20;
}  // namespace

QPushButton* make(const QString& title, const QString& objectName) {
    auto* button = new QPushButton(title);
    button->setObjectName(objectName);
    button->setFont(Fonts::systemFont(look::kLargeFontSize));
    button->setStyleSheet(look::filledButtonStyle(look::kBrandOrange));
    return button;
}

QWidget* footerHolding(QPushButton* button, int height) {
    auto* footer = new QWidget();
    footer->setGeometry(0, 0, Screen::width(), height);
    button->setParent(footer);
    // The button is centred vertically: in a 90-high footer the 45-high button starts at y 22, 20
    // points in from each side.
    button->setGeometry(kSideMargin, (height - kFooterButtonHeight) / 2,
                        Screen::width() - 2 * kSideMargin, kFooterButtonHeight);
    button->show();
    return footer;
}

}  // namespace footerButton
