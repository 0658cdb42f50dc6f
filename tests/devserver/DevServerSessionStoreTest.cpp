// The dev back end's sessions on a full disk (a file-size limit that sessions.json passes
// while users.json still fits): a sign-in, a registration or a password change is answered
// as kept only when sessions.json took it, so that what a phone was told holds after a
// restart.
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <functional>

#include "devserver/DevServerChild.h"

class DevServerSessionStoreTest : public DevServerChildTest {
protected:
    // Fills sessions.json with live sessions of other users (phones signed in elsewhere)
    // until it is `bytes` long at least.
    void seedSessions(qsizetype bytes) {
        QFile file(dataDir + "/sessions.json");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QJsonObject sessions = QJsonDocument::fromJson(file.readAll()).object();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (int i = 0; QJsonDocument(sessions).toJson().size() < bytes; ++i)
            sessions.insert(QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(i),
                                                                         QCryptographicHash::Sha256)
                                                    .toHex()),
                            QJsonObject{{"userId", 20000 + i}, {"startedAt", now}});
        file.resize(0);
        file.write(QJsonDocument(sessions).toJson());
    }

    qint64 sizeOf(const QString& name) const { return QFile(dataDir + "/" + name).size(); }

    // Whether `phone` holds a live session of the demo user.
    QString demoSessionOf(QNetworkAccessManager& phone) {
        return retCodeOf(apiAs(phone, "User/getWalletInfo", {{"userId", kDemoUser}}));
    }
};

// On a disk too full for sessions.json, a sign-in is refused as a server error (which the app
// takes for a sign-in that did not get through, keeping its password and sign-in), a
// registration is refused with its text and keeps no account, and a password change is
// refused with the other phones still signed in: nothing changes, in what the back end
// answers next or after a restart. With room on the disk the same roads go through, and what
// they were answered holds after a restart.
TEST_F(DevServerSessionStoreTest, WhatSessionsJsonCannotKeepIsNotAnsweredAsKept) {
    const QString newMobile = "13900000501";
    const QString changed = digestOf("changed789");
    QNetworkAccessManager late;       // signs in on the full disk
    QNetworkAccessManager newcomer;   // registers on it
    QNetworkAccessManager elsewhere;  // signed in before, as the demo user too
    qint64 newcomerId = 0;
    struct Road {
        const char* name;
        std::function<Reply()> take;
        int refusedStatus;  // the HTTP status of the refusal
        // What the back end answers of what the road changes.
        std::function<QString()> seen;
    };
    const Road roads[] = {
        {"a sign-in",
         [&] {
             return replyOf(late, "MobileUser/login",
                            {{"mobile", kDemoMobile}, {"passWord", digestOf("vantiro123")}});
         },
         503, [&] { return demoSessionOf(late); }},
        {"a registration",
         [&] {
             const QJsonObject answer = registration(newcomer, newMobile);
             newcomerId = answer.value("retObj").toInteger();
             return Reply{200, answer};
         },
         200,
         [&] {
             return QJsonDocument(
                        QJsonArray{
                            api("User/checkMobile", {{"mobile", newMobile}}).value("retObj")})
                 .toJson(QJsonDocument::Compact);
         }},
        {"a password change",
         [&] {
             return replyOf(network, "User/changePassword",
                            {{"userId", kDemoUser},
                             {"passWord", digestOf("vantiro123")},
                             {"newPassword", changed}});
         },
         200, [&] { return demoSessionOf(elsewhere); }},
    };

    start();
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    ASSERT_TRUE(signIn(elsewhere, digestOf("vantiro123")));
    QStringList before;
    for (const Road& road : roads) before.append(road.seen());
    stop();
    // Room for users.json with one more account, none for sessions.json.
    const rlim_t limit = rlim_t(sizeOf("users.json") + 4096);
    seedSessions(qsizetype(limit) + 4096);
    const QByteArray keptSessions = [&] {
        QFile file(dataDir + "/sessions.json");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    start({.fileSize = limit});
    for (qsizetype i = 0; i < qsizetype(std::size(roads)); ++i) {
        SCOPED_TRACE(roads[i].name);
        const Reply reply = roads[i].take();
        EXPECT_EQ(reply.status, roads[i].refusedStatus);
        EXPECT_NE(retCodeOf(reply.answer), "0");
        EXPECT_FALSE(reply.answer.value("retMsg").toString().isEmpty()) << "a refusal tells why";
        EXPECT_EQ(roads[i].seen(), before[i]);
    }
    {
        QFile file(dataDir + "/sessions.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), keptSessions);
    }
    EXPECT_TRUE(signIn(network, digestOf("vantiro123"))) << "the password stays";

    stop();
    start();
    for (qsizetype i = 0; i < qsizetype(std::size(roads)); ++i)
        EXPECT_EQ(roads[i].seen(), before[i]) << roads[i].name;
    for (qsizetype i = 0; i < qsizetype(std::size(roads)); ++i) {
        SCOPED_TRACE(roads[i].name);
        const Reply reply = roads[i].take();
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(retCodeOf(reply.answer), "0") << "with room on the disk it goes through";
        EXPECT_NE(roads[i].seen(), before[i]);
    }
    stop();
    start();
    EXPECT_EQ(demoSessionOf(network), "0") << "the phone that changed the password goes on";
    EXPECT_NE(demoSessionOf(elsewhere), "0") << "the others were signed out for good";
    EXPECT_TRUE(signIn(late, changed));
    EXPECT_EQ(retCodeOf(apiAs(newcomer, "User/checkIdentity", {{"userID", newcomerId}})), "0")
        << "the new account goes on through the role wizard";
}
