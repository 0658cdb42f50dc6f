#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "backend/BackendServer.h"

class FakeBackend;

// Object storage on a FakeBackend: takes signed PUTs under "/storage/<bucket>/<key>",
// keeps the objects in memory and serves them back under "/images/<key>" (bucket "tk-image").
// A put whose Signature Version 4 does not verify with the test credentials gets 403.
class FakeStorage {
public:
    struct StoredObject {
        QString bucket;
        QString key;
        QByteArray body;
        backend::Request request;
    };

    static constexpr char kKeyId[] = "test-key-id";
    static constexpr char kSecret[] = "test-secret";
    static constexpr char kRegion[] = "us-east-1";

    explicit FakeStorage(FakeBackend& backend);

    // Answers the next `count` puts with `response` (a status such as 403, a dropped
    // connection, a delay); a negative count answers every later put so.
    void failPuts(const backend::Response& response, int count = -1);
    // Delays the answers of later puts that succeed.
    void setDelayMs(int delayMs) { delayMs_ = delayMs; }

    // Every PUT that reached the storage, oldest first (faulted ones included).
    QList<backend::Request> puts() const;
    QList<StoredObject> objects() const { return objects_.values(); }
    std::optional<StoredObject> object(const QString& bucket, const QString& key) const;
    // Whether the request carries a valid signature of the test credentials.
    static bool signatureValid(const backend::Request& request);
    // Bucket and key of a "/storage/<bucket>/<key>" path.
    static std::pair<QString, QString> bucketAndKey(const QString& path);

private:
    backend::Response put(const backend::Request& request);
    backend::Response get(const backend::Request& request) const;

    FakeBackend& backend_;
    QHash<QString, StoredObject> objects_;
    std::optional<backend::Response> fault_;
    int faultCount_ = 0;
    int delayMs_ = 0;
};
