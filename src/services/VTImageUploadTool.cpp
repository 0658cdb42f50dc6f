#include "services/VTImageUploadTool.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QRegularExpression>
#include <QtConcurrent>

#include "kits/ObjectStorageClient.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/WorkerThreads.h"
#include "services/AppKeys.h"
#include "services/HUDTool.h"
#include "services/JpegCompressor.h"
#include "services/UniqueTimeStamp.h"

namespace {
const QString kFailureText = QStringLiteral("上传失败");

ObjectStorageClient::Configuration storageConfiguration() {
    ObjectStorageClient::Configuration config;
    config.endpoint = Settings::storageEndpoint();
    config.accessKeyId = Settings::storageKeyId();
    config.accessKeySecret = Settings::storageSecret();
    config.region = Settings::value("VANTIRO_STORAGE_REGION", config.region);
    config.maxRetryCount = VTImageUploadTool::kMaxRetryCount;
    config.timeoutIntervalForRequestMs = VTImageUploadTool::kRequestTimeoutMs;
    config.timeoutIntervalForResourceMs = VTImageUploadTool::kResourceTimeoutMs;
    return config;
}
}  // namespace

VTImageUploadTool* VTImageUploadTool::sharedInstance() {
    VTImageUploadTool* tool = SingleInstance<VTImageUploadTool>::get(
        [] { return onMainThread(new VTImageUploadTool()); });
    tool->progressCallBack_ = nullptr;
    return tool;
}

void VTImageUploadTool::resetForTesting() {
    SingleInstance<VTImageUploadTool>::reset();
}

QByteArray VTImageUploadTool::compressImage(const QImage& image, qint64 maxFileSize) {
    return JpegCompressor::compress(image, maxFileSize).data;
}

QString VTImageUploadTool::imageName() {
    // One reading gives the day and the stamp; readings never repeat, so neither do keys.
    const QString text = stamps_.next();
    const QString stamp = UniqueTimeStamp::digits(text);
    const QString day =
        text.split(QRegularExpression(QStringLiteral("[ \\-]"))).mid(0, 3).join(QString());
    // The user id names the object, so only a plain decimal number may: anything else
    // could lead the key out of its folder or bucket.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,20}$"));
    const QString userID = storedText(StoredKey::kUserID);
    if (!decimal.match(userID).hasMatch()) return QString();
    return QStringLiteral("upload/%1/image%2_%3.jpg").arg(day, stamp, userID);
}

void VTImageUploadTool::uploadIamge(const QImage& image) {
    // The upload reports to the blocks set for it, also when another screen has set its own
    // for a later upload before this one ended.
    const Upload upload{imageName(), uploadCallBack_, progressCallBack_};
    if (upload.key.isEmpty()) {
        // Reported after the call returned, as every outcome is.
        QMetaObject::invokeMethod(
            this, [upload] { finishUpload(false, upload); }, Qt::QueuedConnection);
        return;
    }
    // Compressing a large photo takes a while: it runs on a worker so the call returns at once.
    auto* watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [this, watcher, upload] {
        watcher->deleteLater();
        const QByteArray data = watcher->result();
        if (data.isEmpty()) {
            // A picture that cannot be encoded is never put as an empty object.
            finishUpload(false, upload);
            return;
        }
        put(upload, data);
    });
    watcher->setFuture(
        QtConcurrent::run(workerThreads(), &VTImageUploadTool::compressImage, image, kMaxFileSize));
}

void VTImageUploadTool::put(const Upload& upload, const QByteArray& data) {
    if (client_) client_->releaseWhenIdle();
    client_ = new ObjectStorageClient(storageConfiguration(), this);

    ObjectStorageClient::PutObjectRequest request;
    request.bucketName = Settings::storageBucket();
    request.objectKey = upload.key;
    request.uploadingData = data;
    request.uploadProgress = [progress = upload.progress](qint64 sent, qint64 expected) {
        if (progress) progress(double(sent) / double(expected));
    };
    client_->putObject(request, [upload](const std::optional<ObjectStorageClient::Error>& error) {
        finishUpload(!error, upload);
    });
}

void VTImageUploadTool::finishUpload(bool ok, const Upload& upload) {
    if (upload.done) upload.done(ok, upload.key);
    if (!ok) HUDTool::showErrorOnTheWindow(kFailureText, 1.0);
}
