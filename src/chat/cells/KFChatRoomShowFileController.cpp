/*
 * Builds the file viewer when its view loads: a "返回" button that dismisses it, and a LocalFileView
 * that fills the screen below the navigation bar, pointed at the Documents file named by
 * filePath_.
 */
#include "chat/cells/KFChatRoomShowFileController.h"

#include <QPushButton>

#include "chat/files/KFFileManager.h"
#include "platform/Screen.h"
#include "services/Look.h"
#include "shell/LocalFileView.h"

void KFChatRoomShowFileController::viewDidLoad() {
    view()->setStyleSheet("background: white;");
    backButton_ = new QPushButton("返回", view());
    backButton_->setObjectName("backButton");
    backButton_->setGeometry(10, 20, 60, 30);
    backButton_->setStyleSheet(
        QString("color: %1; border: none; background: transparent;").arg(look::kSystemBlue));
    connect(backButton_, &QPushButton::clicked, this, [this] { backAction(); });
    backButton_->show();

    const QString full = KFFileManager::fullPath(filePath_);
    // An empty full path gives an empty QUrl rather than a file URL made from an empty name.
    const QUrl url = full.isEmpty() ? QUrl() : QUrl::fromLocalFile(full);
    webView_ = new LocalFileView(url, view());
    webView_->setObjectName("webView");
    webView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                          Screen::height() - look::kNavigationBarHeight);
    webView_->show();
}

void KFChatRoomShowFileController::backAction() {
    dismissViewController(true);
}
