#pragma once
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "kits/ObjectStorageClient.h"
#include "services/UniqueTimeStamp.h"

// Compresses a photo to a JPEG of at most about one megabyte and puts it into the
// object-storage bucket under a new key made from the date, the time and the user id.
// Progress and the result reach the blocks on the GUI thread: those that were set when the
// upload began, so a screen's upload never tells another screen's blocks.
class VTImageUploadTool : public QObject {
    Q_OBJECT
public:
    using UploadCallBack = std::function<void(bool ok, const QString& objectKey)>;
    using ProgressCallBack = std::function<void(double fraction)>;

    static constexpr qint64 kMaxFileSize = 1024000;
    static constexpr int kMaxRetryCount = 3;
    // An upload ends when it made no progress for a minute, or after ten minutes in all.
    static constexpr int kRequestTimeoutMs = 60 * 1000;
    static constexpr qint64 kResourceTimeoutMs = 10LL * 60 * 1000;

    // The one instance; every call clears progressCallBack first.
    static VTImageUploadTool* sharedInstance();
    static void resetForTesting();

    UploadCallBack uploadCallBack() const { return uploadCallBack_; }
    void setUploadCallBack(UploadCallBack callBack) { uploadCallBack_ = std::move(callBack); }
    ProgressCallBack progressCallBack() const { return progressCallBack_; }
    void setProgressCallBack(ProgressCallBack callBack) { progressCallBack_ = std::move(callBack); }

    // Starts one upload and returns at once; the uploadCallBack set by then gets the outcome
    // exactly once.
    void uploadIamge(const QImage& image);

    static QByteArray compressImage(const QImage& image, qint64 maxFileSize);
    // A new object key "upload/<day>/image<stamp>_<userID>.jpg"; never one issued before.
    // Empty when the stored user id is not a decimal number: no upload is made then.
    QString imageName();

    // The storage client of the latest upload.
    ObjectStorageClient* client() const { return client_; }

private:
    // One upload: its object key and the blocks it reports to.
    struct Upload {
        QString key;
        UploadCallBack done;
        ProgressCallBack progress;
    };
    VTImageUploadTool() = default;
    void put(const Upload& upload, const QByteArray& data);
    static void finishUpload(bool ok, const Upload& upload);

    UploadCallBack uploadCallBack_;
    ProgressCallBack progressCallBack_;
    QPointer<ObjectStorageClient> client_;
    UniqueTimeStamp stamps_;
};
