#include "chat/cells/KFChatRoomShowFileController.h"

#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "chat/files/KFFileManager.h"
#include "platform/Screen.h"

namespace {
// Lets through the one file shown and nothing else: no remote content, no other file.
class OnlyTheFile : public QWebEngineUrlRequestInterceptor {
public:
    OnlyTheFile(const QUrl& file, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), file_(file) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.requestUrl() != file_) info.block(true);
    }

private:
    QUrl file_;
};
}  // namespace

KFChatRoomShowFileController::~KFChatRoomShowFileController() {
    // The page goes before its profile.
    if (webView_) webView_->setPage(nullptr);
    delete page_;
    delete profile_;
}

void KFChatRoomShowFileController::viewDidLoad() {
    view()->setStyleSheet("background: white;");
    backButton_ = new QPushButton("返回", view());
    backButton_->setObjectName("backButton");
    backButton_->setGeometry(10, 20, 60, 30);
    backButton_->setStyleSheet("color: #007AFF; border: none; background: transparent;");
    connect(backButton_, &QPushButton::clicked, this, [this] { backAction(); });
    backButton_->show();

    const QString full = KFFileManager::fullPath(filePath_);
    const QUrl url = full.isEmpty() ? QUrl() : QUrl::fromLocalFile(full);
    // A profile of its own, kept off the record, so the filter sees only this page.
    profile_ = new QWebEngineProfile();
    profile_->setUrlRequestInterceptor(new OnlyTheFile(url, profile_));
    page_ = new QWebEnginePage(profile_);
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    webView_ = new QWebEngineView(view());
    webView_->setObjectName("webView");
    webView_->setPage(page_);
    webView_->setGeometry(0, 64, Screen::width(), Screen::height() - 64);
    page_->setBackgroundColor(Qt::white);
    webView_->show();
    if (url.isValid()) webView_->load(url);
}

void KFChatRoomShowFileController::backAction() {
    dismissViewController(true);
}
