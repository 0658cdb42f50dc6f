#include <QPointer>

#include "kits/ObjectStorageClient.h"
#include "platform/BoundedNetwork.h"
#include "support/AppTest.h"
#include "support/FakeStorage.h"
#include "support/RawAnswerServer.h"
#include "support/UploadServer.h"

using backend::Response;

namespace {
struct Outcome {
    int calls = 0;
    std::optional<ObjectStorageClient::Error> error;
    QList<QPair<qint64, qint64>> progress;
};

class ObjectStorageClientTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        storage = std::make_unique<FakeStorage>(*backend);
    }

    ObjectStorageClient::Configuration config() const {
        ObjectStorageClient::Configuration c;
        c.endpoint = backend->baseUrl() + "storage/";
        c.accessKeyId = FakeStorage::kKeyId;
        c.accessKeySecret = FakeStorage::kSecret;
        c.retryDelayMs = 10;
        return c;
    }

    // Puts `data` under `key` and waits for the outcome.
    Outcome put(ObjectStorageClient& client, const QString& key, const QByteArray& data) {
        Outcome outcome;
        ObjectStorageClient::PutObjectRequest request;
        request.bucketName = "tk-image";
        request.objectKey = key;
        request.uploadingData = data;
        request.uploadProgress = [&outcome](qint64 sent, qint64 total) {
            outcome.progress.append({sent, total});
        };
        client.putObject(request, [&outcome](const auto& error) {
            ++outcome.calls;
            outcome.error = error;
        });
        EXPECT_TRUE(ui::waitUntil([&] { return outcome.calls > 0; }, 10000));
        ui::processEvents();
        return outcome;
    }

    std::unique_ptr<FakeStorage> storage;
};

TEST_F(ObjectStorageClientTest, PutsSignedObjectUnderPathStyleAddress) {
    ObjectStorageClient client(config());
    const QByteArray data(300000, 'x');
    const QString keys[] = {"upload/20240102/image20240102030405006_7.jpg",
                            "upload/a b/报告 $1+2.jpg"};
    for (const QString& key : keys) {
        const Outcome outcome = put(client, key, data);
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_FALSE(outcome.error) << outcome.error->message.toStdString();
        const auto stored = storage->object("tk-image", key);
        ASSERT_TRUE(stored) << key.toStdString();
        EXPECT_EQ(stored->body, data);
        EXPECT_EQ(stored->request.path, "/storage/tk-image/" + key);
        EXPECT_TRUE(stored->request.header("Authorization")
                        .startsWith("AWS4-HMAC-SHA256 Credential=test-key-id/"));
        EXPECT_EQ(stored->request.header("Content-Type"), "image/jpeg");
        EXPECT_TRUE(stored->request.header("Content-MD5").isNull());
        ASSERT_FALSE(outcome.progress.isEmpty());
        EXPECT_EQ(outcome.progress.last(), (QPair<qint64, qint64>(data.size(), data.size())));
    }
}

TEST_F(ObjectStorageClientTest, KeysThatWouldLeaveTheirPlaceAreNotSent) {
    ObjectStorageClient client(config());
    const QString keys[] = {"upload/20240102/image1_a/../../b.jpg", "../other-bucket/x.jpg",
                            "upload/./x.jpg", "upload/..", "."};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const Outcome outcome = put(client, key, "data");
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->httpStatus, 0);
    }
    EXPECT_TRUE(storage->puts().isEmpty());
    // Dots inside a segment name no other object, and are signed as they are sent.
    const Outcome dotted = put(client, "upload/a..b/.x.jpg", "data");
    EXPECT_FALSE(dotted.error.has_value());
    ASSERT_EQ(storage->objects().size(), 1);
    EXPECT_EQ(storage->objects()[0].key, "upload/a..b/.x.jpg");
}

TEST_F(ObjectStorageClientTest, WrongSecretIsRefusedWithoutRetry) {
    auto c = config();
    c.accessKeySecret = "not-the-secret";
    ObjectStorageClient client(c);
    const Outcome outcome = put(client, "k.jpg", "data");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->httpStatus, 403);
    EXPECT_EQ(storage->puts().size(), 1);
    EXPECT_TRUE(storage->objects().isEmpty());
}

TEST_F(ObjectStorageClientTest, RetriesFaultsThatMayPassAndGivesUpAfterTheCount) {
    Response dropped;
    dropped.dropConnection = true;
    struct Case {
        const char* name;
        Response fault;
        int faults;
        bool succeeds;
    } cases[] = {
        {"server error then success", Response::bytes("busy", "text/plain", 503), 2, true},
        {"dropped then success", dropped, 3, true},
        {"server error every time", Response::bytes("busy", "text/plain", 500), -1, false},
        {"refused", Response::bytes("no", "text/plain", 403), -1, false},
    };
    for (const Case& c : cases) {
        backend->clearLog();
        storage->failPuts(c.fault, c.faults);
        ObjectStorageClient client(config());
        const Outcome outcome = put(client, QString("obj/%1.jpg").arg(c.name), "body");
        EXPECT_EQ(outcome.calls, 1) << c.name;
        EXPECT_EQ(!outcome.error, c.succeeds) << c.name;
        if (c.fault.status == 403) {
            EXPECT_EQ(storage->puts().size(), 1) << c.name;
        }
        if (c.fault.status == 500) {
            EXPECT_EQ(storage->puts().size(), 4) << c.name;
        }
    }
}

// A time-out ends the transfer at once: the body is not sent again the same slow way.
TEST_F(ObjectStorageClientTest, TimeOutsEndTheTransfer) {
    Response silent;
    silent.noAnswer = true;
    storage->failPuts(silent);

    auto perRequest = config();
    perRequest.timeoutIntervalForRequestMs = 100;
    perRequest.maxRetryCount = 1;
    ObjectStorageClient first(perRequest);
    Outcome outcome = put(first, "a.jpg", "x");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(storage->puts().size(), 1);

    auto whole = config();
    whole.timeoutIntervalForResourceMs = 150;
    ObjectStorageClient second(whole);
    outcome = put(second, "b.jpg", "x");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.calls, 1);
}

// Uploads against servers of the loopback that behave as a hostile network does: a
// redirect is not followed (it would send the body again), and an answer whose head never
// ends fails at the time-out, its body sent once.
TEST_F(ObjectStorageClientTest, UploadsEndOnAHostileNetworkWithTheirBodySentOnce) {
    constexpr int kTimeOutMs = 3000;
    BoundedNetworkAccessManager::setDeadlineForTesting(kTimeOutMs);
    const struct Case {
        const char* name;
        UploadServer::Mode mode;
        int status;
    } cases[] = {
        {"a redirect", UploadServer::Redirect, 307},
        {"a head that never ends", UploadServer::Unfinished, 0},
    };
    const QByteArray body(64 * 1024, 'j');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadServer server(c.mode);
        auto hostile = config();
        hostile.endpoint = server.baseUrl() + "storage/";
        hostile.timeoutIntervalForRequestMs = kTimeOutMs;
        ObjectStorageClient client(hostile);
        const Outcome outcome = put(client, "upload/a.jpg", body);
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->httpStatus, c.status);
        EXPECT_EQ(server.requests(), 1);
        EXPECT_EQ(server.bodyBytes(), body.size());
    }
}

// The storage service's answer to a put is held to the app's bounds like any other: a
// stream without end is cut off soon after 8 MiB and one that drips ends at the overall
// deadline, long before the transfer's own day-long bound.
TEST_F(ObjectStorageClientTest, AnAnswerWithoutEndFailsThePutAtTheAppsBounds) {
    BoundedNetworkAccessManager::setDeadlineForTesting(1500);
    const struct Case {
        const char* name;
        QByteArray head;
        RawAnswerServer::Mode mode;
    } cases[] = {
        {"a stream without end",
         "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nTransfer-Encoding: chunked\r\n\r\n",
         RawAnswerServer::Endless},
        {"a drip",
         "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: 100000\r\n\r\n",
         RawAnswerServer::Drip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawAnswerServer hostile(c.head, c.mode);
        auto bounded = config();
        bounded.endpoint = hostile.baseUrl() + "storage/";
        bounded.maxRetryCount = 0;
        ObjectStorageClient client(bounded);
        const Outcome outcome = put(client, "upload/a.jpg", QByteArray(64 * 1024, 'j'));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.error.has_value());
        ASSERT_TRUE(ui::waitUntil([&] { return hostile.clientHungUp(); }));
        EXPECT_LT(hostile.bodyBytesWritten(), 64 * 1024 * 1024);
    }
}

TEST_F(ObjectStorageClientTest, ReleasedClientFinishesItsPutFirst) {
    storage->setDelayMs(100);
    QPointer<ObjectStorageClient> client = new ObjectStorageClient(config());
    int calls = 0;
    ObjectStorageClient::PutObjectRequest request;
    request.bucketName = "tk-image";
    request.objectKey = "late.jpg";
    request.uploadingData = "data";
    client->putObject(request, [&](const auto& error) { calls += error ? 100 : 1; });
    client->releaseWhenIdle();
    ui::processEvents();
    EXPECT_TRUE(client);
    ASSERT_TRUE(ui::waitUntil([&] { return !client; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(storage->object("tk-image", "late.jpg"));
}
}  // namespace
