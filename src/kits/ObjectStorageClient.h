#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class PutObjectTask;

// Client of an S3-compatible object-storage service: put-object requests signed with
// Signature Version 4, sent to path-style addresses (endpoint + bucket + "/" + key), with
// retries, a time-out for a transfer that makes no progress and one for the whole
// transfer, and progress reports. A redirect is not followed (it would send the body
// again): it fails the put with its status.
// Callbacks run on the thread the client lives in.
class ObjectStorageClient : public QObject {
    Q_OBJECT
public:
    struct Configuration {
        QString endpoint;  // e.g. "http://127.0.0.1:8080/storage/"
        QString accessKeyId;
        QString accessKeySecret;
        QString region = QStringLiteral("us-east-1");
        int maxRetryCount = 3;  // attempts after the first
        // Longest time in which neither the body goes out nor the answer comes in.
        int timeoutIntervalForRequestMs = 30000;
        qint64 timeoutIntervalForResourceMs = 86400000;  // whole transfer, retries included
        int retryDelayMs = 200;  // pause before the first retry, doubled after
    };

    struct PutObjectRequest {
        QString bucketName;
        QString objectKey;
        QByteArray uploadingData;
        // Empty headers are not sent; an empty content type is taken from the key's extension.
        QString contentType;
        QString contentMd5;
        QString contentEncoding;
        QString contentDisposition;
        std::function<void(qint64 bytesSent, qint64 totalBytesExpected)> uploadProgress;
    };

    struct Error {
        int httpStatus = 0;  // 0 when no answer came
        QString message;
    };
    using Completion = std::function<void(const std::optional<Error>& error)>;

    explicit ObjectStorageClient(Configuration configuration, QObject* parent = nullptr);
    ~ObjectStorageClient() override;

    const Configuration& configuration() const { return configuration_; }
    // Starts the put and returns at once; `completion` is called exactly once.
    void putObject(const PutObjectRequest& request, Completion completion);
    int runningTasks() const { return tasks_.size(); }
    // Deletes the client as soon as no put is running (at once when idle).
    void releaseWhenIdle();

private:
    void taskFinished(PutObjectTask* task);

    Configuration configuration_;
    QNetworkAccessManager* manager_;
    QList<PutObjectTask*> tasks_;
    bool releaseWhenIdle_ = false;
};
