#include "services/FileDownloadTool.h"

#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>
#include <memory>

#include "platform/BoundedNetwork.h"
#include "platform/Home.h"
#include "platform/LogCategories.h"
#include "platform/ReplyBounds.h"
#include "platform/SafePath.h"
#include "platform/SingleInstance.h"

namespace {
// Escapes what may not stand in an address; escapes already there are kept as they are.
QUrl addressOf(const QString& text) {
    return QUrl(text.trimmed(), QUrl::TolerantMode);
}
}  // namespace

FileDownloadTool* FileDownloadTool::sharedInstance() {
    return SingleInstance<FileDownloadTool>::get(
        [] { return onMainThread(new FileDownloadTool()); });
}

void FileDownloadTool::resetForTesting() {
    SingleInstance<FileDownloadTool>::reset();
}

BoundedNetworkAccessManager* FileDownloadTool::manager() {
    if (!manager_) {
        manager_ = new BoundedNetworkAccessManager(maxFileBytes_, this, kDeadlineMs);
        // A file may be served from elsewhere (a few redirects).
        manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return manager_;
}

QString FileDownloadTool::fileName(const QString& fileName) {
    const QString name = QStringLiteral("%1_%2").arg(UniqueTimeStamp::digits(stamps_.next()),
                                                     SafePath::component(fileName));
    return SafePath::fitted(name, kMaxNameBytes);
}

void FileDownloadTool::fail(const CompleteBlock& block) {
    QMetaObject::invokeMethod(
        this,
        [block] {
            if (block) block(false, QString());
        },
        Qt::QueuedConnection);
}

void FileDownloadTool::downloadFileFromURL(const QString& url, const QString& fileName,
                                           const CompleteBlock& comepleteBolck) {
    const QString savedName = this->fileName(fileName);
    const QString path = SafePath::inside(Home::caches(), savedName);
    const QUrl address = addressOf(url);
    const QString scheme = address.scheme().toLower();
    if (path.isEmpty() || !address.isValid() || address.host().isEmpty() ||
        (scheme != "http" && scheme != "https")) {
        fail(comepleteBolck);
        return;
    }
    // The body goes to a temporary file beside the target, which takes the name only when
    // the whole body arrived; a failed download leaves nothing behind.
    auto file = std::make_shared<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        fail(comepleteBolck);
        return;
    }

    QNetworkRequest request(address);
    request.setTransferTimeout(kTimeoutMs);
    manager()->setMaxBodyBytes(maxFileBytes_);
    QNetworkReply* reply = manager()->get(request);
    downloadTask_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, [reply, file] {
        const QByteArray chunk = reply->readAll();
        if (file->write(chunk) != chunk.size()) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, file, savedName, comepleteBolck] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray rest = reply->readAll();
        const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 &&
                        status <= 299 && file->write(rest) == rest.size() && file->commit();
        if (!ok) {
            file->cancelWriting();
            // The saved name, the transport's error code and the status only: the address
            // (also inside the transport's error text) may carry what must not be logged.
            if (ReplyBounds::tooLarge(reply))
                qCWarning(lcNet).noquote() << "download too large, cut off:" << savedName;
            else
                qCWarning(lcNet).noquote() << "download failed:" << savedName << "- error"
                                           << reply->error() << "status" << status;
        }
        if (comepleteBolck) comepleteBolck(ok, ok ? savedName : QString());
    });
}
