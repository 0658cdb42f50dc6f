/*
 * Builds a text-only ProgressHUD on the last window, styled as a toast, that shows with animation
 * and hides itself after the delay.
 */
#include "services/HUDTool.h"

#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/Look.h"
#include "services/ProgressHUD.h"

void HUDTool::showErrorOnTheWindow(const QString& text, double delay) {
    Window* host = Application::shared().lastWindow();
    // With no window, nothing is shown.
    if (!host) return;
    auto* hud = new ProgressHUD(host);
    hud->setObjectName("Toast");
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(text);
    QFont font;
    font.setPixelSize(look::kBodyFontSize);
    hud->setLabelFont(font);
    hud->setCornerRadius(4.0);
    hud->setMargin(10.0);
    // Moved from its default place by a third of the screen height.
    hud->setYOffset(Screen::height() / 3.0);
    // It leaves its host once hidden.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->showAnimated(true);
    hud->hideAnimated(true, delay);
}
