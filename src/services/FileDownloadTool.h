#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/SafePath.h"
#include "services/UniqueTimeStamp.h"

class BoundedNetworkAccessManager;
#include <QNetworkReply>

// Downloads one file from a web address into the caches folder under a new, time-stamped
// name. The file is only written; it is never run or handed to another program.
class FileDownloadTool : public QObject {
    Q_OBJECT
public:
    // YES with the saved name (not the full path) when the file was written, else NO and "".
    using CompleteBlock = std::function<void(bool ok, const QString& savedName)>;

    static constexpr int kTimeoutMs = 60 * 1000;
    // The largest file taken: a longer body is cut off as it arrives (or refused by its
    // declared length) and the download fails. Materials may be far larger than an API answer.
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;
    // The longest a download may take in all: a material is far larger than an answer, so
    // the one-minute deadline of answers would cut it off on any slow line.
    static constexpr int kDeadlineMs = 10 * 60 * 1000;
    // The longest saved name in bytes: the file system's 255, less the suffix of the
    // temporary file the body is first written to.
    static constexpr qsizetype kMaxNameBytes = SafePath::kMaxWrittenNameBytes;

    static FileDownloadTool* sharedInstance();
    static void resetForTesting();

    // Starts the download and returns at once; the block is called once on the GUI thread.
    void downloadFileFromURL(const QString& url, const QString& fileName,
                             const CompleteBlock& comepleteBolck);
    // The saved name for `fileName` now: "<17-digit stamp>_<fileName>", the file name made
    // one safe path component and shortened to kMaxNameBytes, keeping its extension. Never
    // the same name twice.
    QString fileName(const QString& fileName);

    // The download started last.
    QNetworkReply* downloadTask() const { return downloadTask_; }

    // A smaller bound than kMaxFileBytes for the downloads started after, so that tests need
    // not send hundreds of megabytes (back to kMaxFileBytes with the singletons' reset).
    void setMaxFileBytesForTesting(qint64 bytes) { maxFileBytes_ = bytes; }

private:
    FileDownloadTool() = default;
    BoundedNetworkAccessManager* manager();
    void fail(const CompleteBlock& block);

    UniqueTimeStamp stamps_;
    BoundedNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> downloadTask_;
    qint64 maxFileBytes_ = kMaxFileBytes;
};
