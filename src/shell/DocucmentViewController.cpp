/*
 * Opens a file from the caches folder in the platform document preview as soon as the view loads.
 * This controller acts as the preview's delegate through three lambdas. When the preview ends, it
 * is dismissed and this screen is popped.
 */
#include "shell/DocucmentViewController.h"

#include <QLabel>
#include <QUrl>

#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/SafePath.h"
#include "shell/CustomNaviBar.h"

DocucmentViewController::DocucmentViewController(QObject* parent) : RootViewController(parent) {}

void DocucmentViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    if (navigationController()) navigationController()->setNavigationBarHidden(true);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(documentTitle_);

    // Title and file name are read here, so they must be set before the view loads; the file path
    // is built from the caches folder and the local file name.
    const QUrl url = QUrl::fromLocalFile(SafePath::inside(Home::caches(), localFileName_));
    auto* controller = DocumentInteractionController::interactionControllerWithURL(url, this);
    documentController_ = controller;
    controller->setDelegate(
        {[this] { return documentInteractionControllerViewControllerForPreview(); },
         [this] { return documentInteractionControllerRectForPreview(); },
         [this] { documentInteractionControllerDidEndPreview(); }});
    controller->setName(documentTitle_);
    controller->presentPreviewAnimated(false);
}

void DocucmentViewController::documentInteractionControllerDidEndPreview() {
    // Dismisses first, then pops; each step is guarded because either object may already be gone.
    if (documentController_) documentController_->dismissPreviewAnimated(false);
    if (navigationController()) navigationController()->popViewController(true);
}
