/*
 * Shows and hides a ProgressHUD over a given view, or over the last window when the view is null.
 */
#include "services/HUDView.h"

#include "platform/Application.h"
#include "platform/Window.h"
#include "services/ProgressHUD.h"

namespace {
QWidget* hostOr(QWidget* view) {
    return view ? view : static_cast<QWidget*>(Application::shared().lastWindow());
}
}  // namespace

ProgressHUD* HUDView::showMessage(const QString& text, QWidget* view) {
    QWidget* host = hostOr(view);
    // With no view and no window, nothing is shown and null is returned.
    if (!host) return nullptr;
    auto* hud = new ProgressHUD(host);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->showAnimated(false);
    return hud;
}

void HUDView::hideHUD(QWidget* view) {
    // Hides whichever HUD the host holds, without animation; does nothing when there is none.
    if (ProgressHUD* hud = ProgressHUD::HUDForView(hostOr(view))) hud->hideAnimated(false);
}
