#pragma once
#include <sys/resource.h>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <memory>

#include "devserver/DevUsers.h"
#include "support/AppTest.h"
#include "support/ProgramOutput.h"

// The limits a child back end runs under; 0: the machine's own.
struct ChildLimits {
    rlim_t fileSize = 0;   // the largest file it can write: a full disk
    rlim_t openFiles = 0;  // the descriptors it may have open
};

// The real dev back end in a child process, on a data folder of the test's home, under the
// limits a test gives it, and the API requests a phone sends to it.
class DevServerChildTest : public AppTest {
protected:
    static constexpr qint64 kDemoUser = DevUsers::kDemoUserId;
    static constexpr const char* kDemoMobile = DevUsers::kDemoMobile;

    static QString digestOf(const QByteArray& password) {
        return QString::fromLatin1(
            QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex());
    }

    static QString retCodeOf(const QJsonObject& answer) {
        return answer.value("retCode").toVariant().toString();
    }

    void SetUp() override {
        AppTest::SetUp();
        dataDir = homePath() + "/devserver-data";
    }

    void TearDown() override {
        stop();
        AppTest::TearDown();
    }

    void start(const ChildLimits limits = {}) {
        baseUrl.clear();
        chatUrl.clear();
        output.clear();
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setChildProcessModifier([limits] {
            if (limits.fileSize != 0) {
                // The hard limit stays, so that the disk can have room again (prlimit()).
                rlimit full{};
                ::getrlimit(RLIMIT_FSIZE, &full);
                full.rlim_cur = limits.fileSize;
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
        const QRegularExpression chat(QStringLiteral("chat on (ws://127\\.0\\.0\\.1:\\d+/chat)"));
        ASSERT_TRUE(ui::waitUntil(
            [&] {
                output += QString::fromUtf8(server.readAllStandardOutput());
                const auto match = banner.match(output);
                if (match.hasMatch()) baseUrl = match.captured(1);
                const auto chatMatch = chat.match(output);
                if (chatMatch.hasMatch()) chatUrl = chatMatch.captured(1);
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
        return replyOf(phone, method, body).answer;
    }

    // An answer with its HTTP status.
    struct Reply {
        int status = 0;
        QJsonObject answer;
    };
    Reply replyOf(QNetworkAccessManager& phone, const QString& method, const QJsonObject& body) {
        QNetworkRequest request(QUrl(baseUrl + "API/" + method));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(
            phone.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        EXPECT_TRUE(ui::waitUntil([&] { return reply->isFinished(); }, 30000))
            << qPrintable(method);
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll()).object()};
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

    // The Cookie header of what the back end gave `phone` (its session), as the app's chat
    // kit sends it with the chat's handshake.
    QByteArray cookiesOf(QNetworkAccessManager& phone) const {
        QByteArray header;
        for (const QNetworkCookie& cookie : phone.cookieJar()->cookiesForUrl(QUrl(baseUrl)))
            header +=
                (header.isEmpty() ? "" : "; ") + cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        return header;
    }

    QProcess server;
    QString dataDir;
    QString baseUrl;
    QString chatUrl;
    QString output;
    QNetworkAccessManager network;
};
