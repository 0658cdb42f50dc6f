#pragma once
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "kits/ObjectStorageClient.h"

class QNetworkReply;

// One put-object transfer of an ObjectStorageClient: signs and sends each attempt, retries
// failures that may pass (a dropped connection, a server error; never a time-out) and
// reports the outcome once. The transfer lives while its body goes out or its answer comes
// in, up to its whole time.
class PutObjectTask : public QObject {
    Q_OBJECT
public:
    PutObjectTask(QNetworkAccessManager* manager, const ObjectStorageClient::Configuration& config,
                  ObjectStorageClient::PutObjectRequest request,
                  ObjectStorageClient::Completion completion, QObject* parent);
    ~PutObjectTask() override;

    void start();

signals:
    void finished();

private:
    QByteArray objectPath() const;
    QUrl objectAddress() const;
    QNetworkRequest signedRequest() const;
    void attempt();
    void attemptFinished();
    void finish(const std::optional<ObjectStorageClient::Error>& error);

    QNetworkAccessManager* manager_;
    ObjectStorageClient::Configuration config_;
    ObjectStorageClient::PutObjectRequest request_;
    ObjectStorageClient::Completion completion_;
    QPointer<QNetworkReply> reply_;
    QTimer resourceTimer_;
    QTimer stallTimer_;
    QTimer retryTimer_;
    int retries_ = 0;
    bool done_ = false;
};
