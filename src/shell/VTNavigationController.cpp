/*
 * A navigation stack that fixes the app-wide bar look the first time one is made.
 */
#include "shell/VTNavigationController.h"

#include "platform/NavigationBar.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

// The custom bar and the system bar must share one height for the layouts that use
// look::kNavigationBarHeight.
static_assert(look::kNavigationBarHeight == NavigationBar::kHeight);

VTNavigationController::VTNavigationController(ViewController* root, QObject* parent)
    : NavigationController(root, parent) {
    // The function-local static runs setupTheme exactly once, on the first construction.
    [[maybe_unused]] static const bool themed = (setupTheme(), true);
}

void VTNavigationController::setupTheme() {
    NavigationBar::Appearance& look = NavigationBar::appearance();
    look.barTint = colorHex::colorWithHexString(look::kBrandOrange);
    look.titleColor = Qt::white;
    look.titleFont = Fonts::systemFont(look::kNavigationTitleFontSize);
    look.tint = Qt::white;
    look.buttonFont = Fonts::boldSystemFont(look::kRowFontSize);
}
