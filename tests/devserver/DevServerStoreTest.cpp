// The dev back end at the machine's limits: the real program on a full disk (a file-size
// limit) and under a flood of idle connections (an open-file limit), and its routes in this
// process with files they cannot open. What it answers must be what it kept.
#include <sys/resource.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <csignal>
#include <functional>
#include <memory>

#include "devserver/DevRoutes.h"
#include "devserver/DevUsers.h"
#include "support/AppTest.h"
#include "support/ProgramOutput.h"
#include "support/ResourceLimits.h"

namespace {
constexpr qint64 kDemoUser = DevUsers::kDemoUserId;
using DevUsers::kDemoMobile;

QString digestOf(const QByteArray& password) {
    return QString::fromLatin1(QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex());
}

QString retCodeOf(const QJsonObject& answer) {
    return answer.value("retCode").toVariant().toString();
}

// The bytes of every file of a folder and its subfolders, by path within it.
QMap<QString, QByteArray> filesIn(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// The files of the folder that were kept aside as damaged.
QStringList keptAsideIn(const QString& folder) {
    QStringList names = filesIn(folder).keys();
    names.removeIf([](const QString& name) { return !name.contains(".unreadable-"); });
    return names;
}
// The limits the back end runs under; 0: the machine's own.
struct Limits {
    rlim_t fileSize = 0;   // the largest file it can write: a full disk
    rlim_t openFiles = 0;  // the descriptors it may have open
};
}  // namespace

class DevServerStoreTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        dataDir = homePath() + "/devserver-data";
    }

    void TearDown() override {
        stop();
        AppTest::TearDown();
    }

    void start(const Limits limits = {}) {
        baseUrl.clear();
        output.clear();
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setChildProcessModifier([limits] {
            if (limits.fileSize != 0) {
                const rlimit full{limits.fileSize, limits.fileSize};
                ::setrlimit(RLIMIT_FSIZE, &full);
                // A write past the limit fails instead of ending the process, as on a full
                // disk.
                std::signal(SIGXFSZ, SIG_IGN);
            }
            if (limits.openFiles != 0) {
                const rlimit few{limits.openFiles, limits.openFiles};
                ::setrlimit(RLIMIT_NOFILE, &few);
            }
        });
        server.start(VANTIRO_DEVSERVER, {"--port", "0", "--chat-port", "0", "--data", dataDir});
        ASSERT_TRUE(server.waitForStarted());
        const QRegularExpression banner(QStringLiteral("on (http://127\\.0\\.0\\.1:\\d+/)"));
        ASSERT_TRUE(ui::waitUntil(
            [&] {
                output += QString::fromUtf8(server.readAllStandardOutput());
                const auto match = banner.match(output);
                if (match.hasMatch()) baseUrl = match.captured(1);
                return !baseUrl.isEmpty() || server.state() != QProcess::Running;
            },
            60000));
        ASSERT_FALSE(baseUrl.isEmpty()) << qPrintable(output);
    }

    void stop() {
        server.kill();
        server.waitForFinished();
    }

    // The answer of the API method, sent by `phone` (which keeps the session cookies).
    QJsonObject api(const QString& method, const QJsonObject& body) {
        return apiAs(network, method, body);
    }
    QJsonObject apiAs(QNetworkAccessManager& phone, const QString& method,
                      const QJsonObject& body) {
        QNetworkRequest request(QUrl(baseUrl + "API/" + method));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(
            phone.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        EXPECT_TRUE(ui::waitUntil([&] { return reply->isFinished(); }, 30000))
            << qPrintable(method);
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    QString printed(const QString& pattern) { return lastPrinted(server, output, pattern); }

    // Registers the number on `phone` as the registration screens do: a texted code, checked,
    // then the account. The answer of the last step.
    QJsonObject registration(QNetworkAccessManager& phone, const QString& mobile) {
        EXPECT_EQ(retCodeOf(apiAs(phone, "Frame/SendMessage",
                                  {{"mobiles", mobile}, {"flag", "REG"}, {"captcha", ""}})),
                  "0");
        const QString code = printed(QString("REG code for %1: (\\d{6})").arg(mobile));
        EXPECT_EQ(
            retCodeOf(apiAs(phone, "Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", code}})),
            "0");
        return apiAs(phone, "User/registerUser",
                     {{"mobile", mobile}, {"passWord", digestOf("045684")}});
    }

    bool signIn(QNetworkAccessManager& phone, const QString& digest) {
        return retCodeOf(apiAs(phone, "MobileUser/login",
                               {{"mobile", kDemoMobile}, {"passWord", digest}})) == "0";
    }

    QJsonValue walletOf(QNetworkAccessManager& phone) {
        return apiAs(phone, "User/getWalletInfo", {{"userId", kDemoUser}}).value("retObj");
    }

    // An answer as text, without the back end's port (it changes with every start).
    QString shown(const QJsonValue& value) const {
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
            .replace(QUrl(baseUrl).authority(), "<back end>");
    }

    // The data folder's JSON files, by name.
    QMap<QString, QByteArray> jsonFiles() {
        QMap<QString, QByteArray> files = filesIn(dataDir);
        files.removeIf([](const auto& file) { return !file.key().endsWith(".json"); });
        return files;
    }

    QProcess server;
    QString dataDir;
    QString baseUrl;
    QString output;
    QNetworkAccessManager network;
};

// On a full disk every road that writes is refused with its own answer, and nothing of it
// is kept, neither on the disk nor in what the back end answers next; after a restart with
// room on the disk the same roads go through.
TEST_F(DevServerStoreTest, WhatAFullDiskCannotKeepIsRefusedAndChangesNothing) {
    QNetworkAccessManager newcomer;
    const QString newMobile = "13900000301";
    struct Road {
        const char* name;
        std::function<QJsonObject()> take;
        // What the back end answers of what the road changes.
        std::function<QJsonValue()> seen;
    };
    const QJsonObject demo{{"userId", kDemoUser}, {"mobile", kDemoMobile}};
    const auto withDemo = [&demo](const QJsonObject& more) {
        QJsonObject body = demo;
        for (auto it = more.begin(); it != more.end(); ++it) body.insert(it.key(), it.value());
        return body;
    };
    const Road roads[] = {
        {"a withdrawal of 100",
         [&] {
             return api(
                 "User/withdrawCash",
                 {{"userID", kDemoUser}, {"passWord", digestOf("vantiro123")}, {"cash", 100}});
         },
         [&] { return walletOf(network); }},
        {"a registration", [&] { return registration(newcomer, newMobile); },
         [&] {
             return api("User/checkMobile", {{"mobile", newMobile}}).value("retObj");
         }},
        {"the wizard's answers",
         [&] {
             return api("User/updateIdentityInfo", withDemo({{"userName", "满盘"}}));
         },
         [&] {
             return api("User/GetDetailUsrMsg", {{"userId", kDemoUser}})
                 .value("retObj")
                 .toObject()
                 .value("usrName");
         }},
        {"a new team",
         [&] {
             return api("User/saveIdentityInfo",
                        withDemo({{"type", "compB"}, {"pdName", "满盘团队"}}));
         },
         [&] {
             return api("User/checkIdentity", {{"userID", kDemoUser}}).value("retObj");
         }},
        {"leaving a team",
         [&] {
             return api("Comp/exitComp", {{"userId", kDemoUser}, {"compId", 301}});
         },
         [&] {
             return api("Comp/getCompList", {{"userId", kDemoUser}}).value("retObj");
         }},
        {"a grab",
         [&] {
             return api("Case/grabCase", {{"pid", 1002}, {"userId", kDemoUser}});
         },
         [&] {
             return api("Case/getMyCase",
                        {{"userId", kDemoUser}, {"type", 1}, {"index", 0}, {"count", 100}})
                 .value("retObj");
         }},
    };

    start();
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    QStringList before;
    for (const Road& road : roads) before.append(shown(road.seen()));
    stop();
    const QMap<QString, QByteArray> kept = jsonFiles();

    start({.fileSize = 64});
    for (qsizetype i = 0; i < qsizetype(std::size(roads)); ++i) {
        SCOPED_TRACE(roads[i].name);
        const QJsonObject answer = roads[i].take();
        EXPECT_NE(retCodeOf(answer), "0") << qPrintable(answer.value("retMsg").toString());
        EXPECT_FALSE(answer.value("retMsg").toString().isEmpty()) << "a refusal tells why";
        EXPECT_EQ(shown(roads[i].seen()), before[i]);
    }
    EXPECT_EQ(jsonFiles(), kept);
    EXPECT_EQ(keptAsideIn(dataDir), QStringList());

    stop();
    start();
    for (qsizetype i = 0; i < qsizetype(std::size(roads)); ++i)
        EXPECT_EQ(shown(roads[i].seen()), before[i]) << roads[i].name;
    for (qsizetype i = 0; i < qsizetype(std::size(roads)); ++i) {
        SCOPED_TRACE(roads[i].name);
        EXPECT_EQ(retCodeOf(roads[i].take()), "0") << "with room on the disk it goes through";
        EXPECT_NE(shown(roads[i].seen()), before[i]);
    }
}

// A user id is given once only: a registration that was not kept (its users.json lost, as
// on a full disk or a restore) leaves its id taken, so that its phone's session never reads
// the next person's account.
TEST_F(DevServerStoreTest, AUserIdIsNeverGivenTwice) {
    start();
    QNetworkAccessManager first;
    const qint64 firstId = registration(first, "13900000401").value("retObj").toInteger();
    ASSERT_GT(firstId, kDemoUser);
    stop();
    {
        QFile file(dataDir + "/users.json");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QJsonArray users;
        for (const QJsonValue& user : QJsonDocument::fromJson(file.readAll()).array())
            if (user.toObject().value("userId").toInteger() != firstId) users.append(user);
        file.resize(0);
        file.write(QJsonDocument(users).toJson());
    }

    start();
    QNetworkAccessManager second;
    const QJsonObject registered = registration(second, "13900000402");
    ASSERT_EQ(retCodeOf(registered), "0");
    EXPECT_GT(registered.value("retObj").toInteger(), firstId);
    const QJsonObject profile =
        apiAs(first, "User/GetDetailUsrMsg", {{"userId", firstId}}).value("retObj").toObject();
    EXPECT_NE(profile.value("mobile"), "13900000402") << "the first phone reads another's account";
}

// A flood of idle connections, more than the back end has descriptors, leaves it serving:
// a changed password and a withdrawal stay as they were kept, nothing is taken for damaged,
// and no demo data comes back, during the flood and after it.
TEST_F(DevServerStoreTest, AFloodOfIdleConnectionsLeavesTheBackEndServingWhatItKept) {
    constexpr rlim_t kOpenFiles = 128;
    const QString newDigest = digestOf("changed456");
    start();
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    ASSERT_EQ(retCodeOf(api("User/changePassword", {{"userId", kDemoUser},
                                                    {"passWord", digestOf("vantiro123")},
                                                    {"newPassword", newDigest}})),
              "0");
    ASSERT_EQ(retCodeOf(api("User/withdrawCash",
                            {{"userID", kDemoUser}, {"passWord", newDigest}, {"cash", 100}})),
              "0");
    const QJsonValue wallet = walletOf(network);
    ASSERT_EQ(wallet.toObject().value("feeMoney").toInteger(), 1234567 - 10000);
    stop();

    const auto servesWhatItKept = [&] {
        QNetworkAccessManager phone;
        EXPECT_FALSE(signIn(phone, digestOf("vantiro123"))) << "the old password";
        EXPECT_TRUE(signIn(phone, newDigest));
        EXPECT_EQ(walletOf(phone), wallet);
        EXPECT_EQ(keptAsideIn(dataDir), QStringList());
    };
    start({.openFiles = kOpenFiles});
    {
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        int connected = 0;
        for (rlim_t i = 0; i < 3 * kOpenFiles; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QObject::connect(socket.get(), &QTcpSocket::connected, [&connected] { ++connected; });
            socket->connectToHost("127.0.0.1", QUrl(baseUrl).port());
            flood.push_back(std::move(socket));
        }
        ASSERT_TRUE(ui::waitUntil([&] { return connected >= int(2 * kOpenFiles); }, 30000))
            << connected << " connections were taken";
        servesWhatItKept();
    }
    servesWhatItKept();
    stop();
    start();
    servesWhatItKept();
}

// A route whose file is there but cannot be opened answers a server error and keeps the file
// as it is; once it can be opened the route answers from it again. Uploaded images too.
TEST_F(DevServerStoreTest, ARouteWhoseReadFailsAnswersAServerErrorAndKeepsItsFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "opening as another user needs root";
    backend::Server devServer;
    const QString folder = homePath() + "/devserver";
    DevContext context{devServer, folder};
    QDir().mkpath(folder);
    installAllRoutes(context);
    backend::Request signIn;
    signIn.path = "/API/MobileUser/login";
    signIn.json = {{"mobile", kDemoMobile}, {"passWord", digestOf("vantiro123")}};
    backend::Request wallet;
    wallet.path = "/API/User/getWalletInfo";
    wallet.json = {{"userId", kDemoUser}};
    wallet.headers = {
        {"Cookie", DevSessions::start(backend::Request(), kDemoUser).split(';').first()}};
    backend::Request image;
    image.method = "GET";
    image.path = "/images/up/door.jpg";
    QDir().mkpath(folder + "/storage/tk-image/up");
    QFile upload(folder + "/storage/tk-image/up/door.jpg");
    ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
    upload.write("a picture's bytes");
    upload.close();
    const backend::Request* const requests[] = {&signIn, &wallet, &image};
    QList<QByteArray> answered;
    for (const backend::Request* request : requests) {
        const backend::Response answer = devServer.answer(*request);
        ASSERT_EQ(answer.status, 200) << qPrintable(request->path);
        answered.append(answer.body);
    }
    OpeningAsNobody::closeFiles(homePath());
    const QMap<QString, QByteArray> kept = filesIn(folder);

    for (const backend::Request* request : requests) {
        SCOPED_TRACE(qPrintable(request->path));
        backend::Response answer;
        {
            const OpeningAsNobody nobody;
            answer = devServer.answer(*request);
        }
        EXPECT_EQ(answer.status, 500);
        EXPECT_EQ(filesIn(folder), kept);
    }
    for (qsizetype i = 0; i < qsizetype(std::size(requests)); ++i)
        EXPECT_EQ(devServer.answer(*requests[i]).body, answered[i]);
}
