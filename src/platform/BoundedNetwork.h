#pragma once
#include <QNetworkAccessManager>

// The one way the app reads the network over HTTP: every reply of this manager is held to
// a bound on its body and to an overall deadline from the moment it is made (for a request
// with a body, from the moment the last of the body went out), whatever the caller does
// with it. A reply over a bound is aborted at once; ReplyBounds::tooLarge tells a cut for
// length. A redirect is not followed: its answer is the reply (a manager that fetches
// pictures or files may follow them, at most kMaxRedirects for a request).
// scripts/check-network.sh fails on any other way of reading the network.
class BoundedNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    // No API or map answer is longer.
    static constexpr qint64 kMaxAnswerBytes = qint64(8) * 1024 * 1024;
    // No picture is longer.
    static constexpr qint64 kMaxPictureBytes = qint64(20) * 1024 * 1024;
    // No answer takes longer in all.
    static constexpr int kDeadlineMs = 60 * 1000;
    // The most redirects a request that follows them follows.
    static constexpr int kMaxRedirects = 5;

    explicit BoundedNetworkAccessManager(qint64 maxBodyBytes, QObject* parent = nullptr,
                                         int deadlineMs = kDeadlineMs);

    qint64 maxBodyBytes() const { return maxBodyBytes_; }
    // For the replies made from now on.
    void setMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }

    // Every manager's deadline, so that tests need not wait a minute (back to each one's
    // own with the singletons' reset).
    static void setDeadlineForTesting(int milliseconds);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    qint64 maxBodyBytes_;
    int deadlineMs_;
};
