/*
 * Makes a DocumentView as its view and shows the data source's current item in it, reloading once
 * the controller is given a parent.
 */
#include "platform/PreviewController.h"

#include "platform/DocumentView.h"

PreviewController::PreviewController(QObject* parent) : ViewController(parent) {}

void PreviewController::loadView() {
    documentView_ = new DocumentView();
    setView(documentView_);
}

void PreviewController::didMoveToParentViewController(ViewController* parent) {
    if (parent) reloadData();
}

void PreviewController::reloadData() {
    // Calling view() makes sure loadView has run, so documentView_ exists before showFile.
    view();
    const int count = dataSource_.numberOfPreviewItems ? dataSource_.numberOfPreviewItems() : 0;
    if (count <= 0 || !dataSource_.previewItemAtIndex) return;
    current_ = qBound(0, current_, count - 1);
    documentView_->showFile(dataSource_.previewItemAtIndex(current_).toLocalFile());
}
