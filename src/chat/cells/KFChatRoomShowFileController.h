#pragma once
#include <QString>

#include "platform/ViewController.h"

class LocalFileView;
class QPushButton;

// Shows a chat file of Documents in a web view that runs no scripts and loads nothing but
// that file; "返回" closes it.
class KFChatRoomShowFileController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    QString filePath() const { return filePath_; }
    // The file's path relative to Documents.
    void setFilePath(const QString& path) { filePath_ = path; }

    void viewDidLoad() override;
    void backAction();

    QPushButton* backButton() const { return backButton_; }
    LocalFileView* webView() const { return webView_; }

private:
    QString filePath_;
    QPushButton* backButton_ = nullptr;
    LocalFileView* webView_ = nullptr;
};
