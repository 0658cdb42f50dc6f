// The dev back end at the machine's limits: the real program on a full disk (a file-size
// limit) and under a flood of idle connections (an open-file limit), and its routes in this
// process with files they cannot open. What it answers must be what it kept.
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <functional>
#include <memory>

#include "devserver/DevRoutes.h"
#include "devserver/DevServerChild.h"
#include "support/ResourceLimits.h"

namespace {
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
}  // namespace

class DevServerStoreTest : public DevServerChildTest {
protected:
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

// An invitation key a full disk cannot keep, its counter's or its list's write failing, is
// refused as not saved (not as keys run out), and nothing of it is kept; with room on the disk
// the same invitation gets its key, whose link opens the team's invitation.
TEST_F(DevServerStoreTest, AnInvitationKeyAFullDiskCannotKeepIsRefusedAsNotSaved) {
    const QJsonObject invitation{{"data", R"({"invitecode":10001,"compId":301})"}};
    const QString counterFile = dataDir + "/invite-counter";
    start();
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    stop();
    const struct Case {
        const char* name;
        QByteArray counter;  // none: no key was made yet
        rlim_t fileSize;
    } cases[] = {
        {"the counter's write fails", "1000000000000", 8},
        {"the list's write fails", {}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(counterFile);
        if (!c.counter.isEmpty()) {
            QFile counter(counterFile);
            ASSERT_TRUE(counter.open(QIODevice::WriteOnly));
            counter.write(c.counter);
        }
        const QByteArray keys = filesIn(dataDir).value("invitation-keys.json");
        start({.fileSize = c.fileSize});
        const QJsonObject answer = api("Frame/getShortParam", invitation);
        EXPECT_NE(retCodeOf(answer), "0");
        EXPECT_EQ(answer.value("retMsg").toString(), "保存失败");
        stop();
        EXPECT_EQ(filesIn(dataDir).value("invitation-keys.json"), keys);
        if (!c.counter.isEmpty()) {
            EXPECT_EQ(filesIn(dataDir).value("invite-counter"), c.counter);
        }
    }

    start();
    const QJsonObject answer = api("Frame/getShortParam", invitation);
    ASSERT_EQ(retCodeOf(answer), "0");
    std::unique_ptr<QNetworkReply> page(network.get(
        QNetworkRequest(QUrl(baseUrl + "invite/team?p=" + answer.value("retObj").toString()))));
    ASSERT_TRUE(ui::waitUntil([&] { return page->isFinished(); }));
    EXPECT_TRUE(QString::fromUtf8(page->readAll()).contains("邀请您加入星火团队"));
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
        {"Cookie", DevSessions::start(backend::Request(), kDemoUser).value().split(';').first()}};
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
