// The dev back end as a local attacker meets it: the real program, started on a free port
// with a data folder of its own, sent hostile requests over the network.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <QWebSocket>
#include <limits>
#include <memory>

#include "devserver/ChatClient.h"
#include "devserver/DevCases.h"
#include "devserver/DevRoutes.h"
#include "devserver/DevUsers.h"
#include "kits/ObjectStorageClient.h"
#include "kits/SignatureV4.h"
#include "support/AppTest.h"
#include "support/ProgramOutput.h"
#include "support/TestImages.h"

namespace {
constexpr char kKeyId[] = "dev-test-key";
constexpr char kSecret[] = "dev-test-secret";
constexpr char kBucket[] = "tk-image";
constexpr qint64 kMiB = 1024 * 1024;

QFileDevice::Permissions ownerOnly(bool folder) {
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (folder) permissions |= QFileDevice::ExeOwner;
    return permissions;
}

// The permission bits of a file as the system keeps them (the user's view of it aside).
QFileDevice::Permissions modeOf(const QString& path) {
    return QFileInfo(path).permissions() &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// A counter file of the data folder as it may be found damaged (without content: deleted).
struct DamagedCounter {
    const char* name;
    std::optional<QByteArray> content;
};
QList<DamagedCounter> damagedCounters() {
    return {{"empty", QByteArray()},   {"junk", "junk"},
            {"negative", "-5"},        {"a number and junk", "3x"},
            {"deleted", std::nullopt}, {"beyond any number", "99999999999999999999999"}};
}

// A WebSocket text frame as a client sends it (masked).
QByteArray clientFrame(quint8 opcode, const QByteArray& payload) {
    QByteArray frame(1, char(0x80 | opcode));
    const quint64 size = quint64(payload.size());
    if (size < 126) {
        frame.append(char(0x80 | size));
    } else {
        frame.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8) frame.append(char((size >> shift) & 0xFF));
    }
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    frame.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i) frame.append(char(payload[i] ^ mask[i % 4]));
    return frame;
}

// A chat client on a bare connection, which reads what the service sent only when asked to.
class RawChatPeer {
public:
    // Connects with the Cookie header `cookies` (the back end's session).
    RawChatPeer(const QUrl& url, const QByteArray& cookies)
        : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // A reader that takes its time: a small receive buffer, and a bound on each wait.
        const int small = 64 * 1024;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        const timeval patience{60, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(url.port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            return;
        const QByteArray upgrade =
            "GET /chat HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\nCookie: " +
            cookies + "\r\n\r\n";
        if (!write(upgrade)) return;
        QByteArray answer;
        while (!answer.contains("\r\n\r\n")) {
            const QByteArray byte = read(1);
            if (byte.isEmpty()) return;
            answer.append(byte);
        }
        open_ = answer.startsWith("HTTP/1.1 101");
    }
    ~RawChatPeer() { ::close(fd_); }
    RawChatPeer(const RawChatPeer&) = delete;
    RawChatPeer& operator=(const RawChatPeer&) = delete;

    bool isOpen() const { return open_; }
    bool write(const QByteArray& bytes) {
        return ::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    bool sendJson(const QJsonObject& frame) {
        return write(clientFrame(0x1, QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }
    bool login(int seq) {
        return sendJson({{"type", "login"},
                         {"seq", seq},
                         {"accessId", kChatAccessId},
                         {"userName", "x"},
                         {"userId", "10001"}});
    }
    // Whether a frame could not be written at once because the connection is gone.
    bool dropped() {
        const QByteArray ping = clientFrame(0x9, {});
        return ::send(fd_, ping.constData(), size_t(ping.size()), MSG_NOSIGNAL | MSG_DONTWAIT) <
                   0 &&
               errno != EAGAIN && errno != EWOULDBLOCK;
    }
    // The next text message the service sent, waiting for it; nothing once the connection
    // is closed.
    std::optional<QJsonObject> next() {
        QByteArray message;
        for (;;) {
            const QByteArray head = read(2);
            if (head.size() < 2) return std::nullopt;
            quint64 length = quint8(head[1]) & 0x7F;
            const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
            if (extra > 0) {
                const QByteArray bytes = read(extra);
                if (bytes.size() < extra) return std::nullopt;
                length = 0;
                for (const char byte : bytes) length = (length << 8) | quint8(byte);
            }
            const QByteArray payload = read(qsizetype(length));
            if (payload.size() < qsizetype(length)) return std::nullopt;
            const int opcode = quint8(head[0]) & 0x0F;
            if (opcode == 0x8) return std::nullopt;
            if (opcode != 0x1 && opcode != 0x0) continue;  // pings and pongs
            message += payload;
            if (quint8(head[0]) & 0x80) return QJsonDocument::fromJson(message).object();
        }
    }

private:
    QByteArray read(qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        qsizetype got = 0;
        while (got < size) {
            const ssize_t n = ::recv(fd_, bytes.data() + got, size_t(size - got), 0);
            if (n <= 0) break;
            got += n;
        }
        bytes.truncate(got);
        return bytes;
    }

    int fd_;
    bool open_ = false;
};
}  // namespace

class DevServerTest : public AppTest {
protected:
    // A sanitized server reading its world on a busy machine can take a while to print its
    // banner; the wait ends at once when it prints it or exits.
    static constexpr int kStartTimeoutMs = 60000;

    void SetUp() override {
        AppTest::SetUp();
        dataDir = homePath() + "/devserver-data";
        start();
    }

    // Starts the program (again, after a stop) with the given extra arguments and
    // environment variables.
    void start(const QStringList& arguments = {},
               const QList<QPair<QString, QString>>& variables = {}) {
        baseUrl.clear();
        output.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : variables) environment.insert(name, value);
        environment.insert("VANTIRO_STORAGE_KEY_ID", kKeyId);
        environment.insert("VANTIRO_STORAGE_SECRET", kSecret);
        environment.insert("VANTIRO_STORAGE_BUCKET", kBucket);
        environment.insert("VANTIRO_CHAT_ACCESS_ID", kChatAccessId);
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(VANTIRO_DEVSERVER,
                     QStringList{"--port", "0", "--chat-port", "0", "--data", dataDir} + arguments);
        ASSERT_TRUE(server.waitForStarted());
        const QRegularExpression banner(QStringLiteral("on (http://127\\.0\\.0\\.1:\\d+/)"));
        const auto bannerOrExit = [&] {
            output += QString::fromUtf8(server.readAllStandardOutput());
            const auto match = banner.match(output);
            if (match.hasMatch()) baseUrl = match.captured(1);
            return !baseUrl.isEmpty() || server.state() != QProcess::Running;
        };
        ASSERT_TRUE(ui::waitUntil(bannerOrExit, kStartTimeoutMs));
        ASSERT_FALSE(baseUrl.isEmpty()) << qPrintable(output);
    }

    void TearDown() override {
        stop();
        AppTest::TearDown();
    }

    void stop() {
        server.kill();
        server.waitForFinished();
    }

    struct Answer {
        int status = 0;
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
    };

    Answer send(const QByteArray& method, const QString& path, const QByteArray& body,
                const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
        return sendAs(network, method, path, body, headers);
    }

    // Sent by `client`, which keeps the cookies the back end hands it.
    Answer sendAs(QNetworkAccessManager& client, const QByteArray& method, const QString& path,
                  const QByteArray& body,
                  const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
        QNetworkRequest request(QUrl(baseUrl + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        for (const auto& [name, value] : headers) request.setRawHeader(name, value);
        QNetworkReply* reply = client.sendCustomRequest(request, method, body);
        EXPECT_TRUE(ui::waitUntil([reply] { return reply->isFinished(); }, 30000));
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->readAll(), reply->error()};
        delete reply;
        return answer;
    }

    QJsonObject api(const QString& method, const QJsonObject& body) {
        return apiAs(network, method, body);
    }

    QJsonObject apiAs(QNetworkAccessManager& client, const QString& method,
                      const QJsonObject& body) {
        const Answer answer = sendAs(client, "POST", "API/" + method,
                                     QJsonDocument(body).toJson(QJsonDocument::Compact));
        EXPECT_EQ(answer.status, 200) << qPrintable(method);
        return QJsonDocument::fromJson(answer.body).object();
    }

    // API routes, each with a body to send.
    using Routes = QList<QPair<QString, QJsonObject>>;
    // The routes that refuse `phone` for want of a session, as one text of their names.
    std::string refusing(QNetworkAccessManager& phone, const Routes& routes) {
        QStringList refused;
        for (const auto& [method, body] : routes)
            if (apiAs(phone, method, body).value("retMsg") == "请先登录") refused.append(method);
        return refused.join(' ').toStdString();
    }
    // The names of all the routes, as refusing() gives them.
    static std::string namesOf(const Routes& routes) {
        QStringList names;
        for (const auto& route : routes) names.append(route.first);
        return names.join(' ').toStdString();
    }

    // The newest page of the user's messages.
    QJsonArray messagesOf(qint64 userId) {
        return api("News/list", {{"userId", userId}, {"ts", 0}})
            .value("retObj")
            .toObject()
            .value("result")
            .toArray();
    }
    // The user's case with the id as a message opens it: by its id, from the first list,
    // whatever list it is in.
    QJsonArray caseOpenedByMessage(qint64 userId, const QString& instanceId) {
        return api("Case/getMyCase", {{"userId", userId},
                                      {"type", 1},
                                      {"index", 0},
                                      {"count", 1},
                                      {"instanceId", instanceId}})
            .value("retObj")
            .toObject()
            .value("caseList")
            .toArray();
    }

    // The Cookie header `client` sends to the back end.
    QByteArray cookiesOf(QNetworkAccessManager& client) {
        QByteArray header;
        for (const QNetworkCookie& cookie : client.cookieJar()->cookiesForUrl(QUrl(baseUrl)))
            header +=
                (header.isEmpty() ? "" : "; ") + cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        return header;
    }

    // The answer of an API request sent from the address `from` (another machine as the
    // back end sees it), with the Cookie header `cookies`.
    QJsonObject apiFrom(const QString& from, const QString& method, const QJsonObject& body,
                        const QByteArray& cookies = {}) {
        QTcpSocket socket;
        EXPECT_TRUE(socket.bind(QHostAddress(from)));
        socket.connectToHost("127.0.0.1", QUrl(baseUrl).port());
        EXPECT_TRUE(
            ui::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
        const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
        socket.write("POST /API/" + method.toLatin1() +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                     (cookies.isEmpty() ? QByteArray() : "Cookie: " + cookies + "\r\n") +
                     "Content-Length: " + QByteArray::number(json.size()) + "\r\n\r\n" + json);
        QByteArray answer;
        EXPECT_TRUE(ui::waitUntil([&] {
            answer += socket.readAll();
            const qsizetype head = answer.indexOf("\r\n\r\n");
            const QRegularExpression length("Content-Length: (\\d+)");
            const auto match = length.match(QString::fromLatin1(answer.left(head)));
            return head >= 0 && match.hasMatch() &&
                   answer.size() - head - 4 >= match.captured(1).toLongLong();
        }));
        return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    }

    // A request of the chat's agent, with the key the back end printed.
    Answer agent(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        return send(method, "chat/agent" + path, QJsonDocument(body).toJson(QJsonDocument::Compact),
                    {{"Authorization", "Bearer " + agentKey().toLatin1()}});
    }

    QString agentKey() { return printed("Chat agent's key: ([0-9a-f]+)"); }

    // Puts an object through the app's storage client with the given secret.
    std::optional<ObjectStorageClient::Error> put(const QString& bucket, const QString& key,
                                                  const QByteArray& data,
                                                  const QString& secret = kSecret) {
        ObjectStorageClient::Configuration config;
        config.endpoint = baseUrl + "storage/";
        config.accessKeyId = kKeyId;
        config.accessKeySecret = secret;
        config.maxRetryCount = 0;
        ObjectStorageClient client(config);
        ObjectStorageClient::PutObjectRequest request;
        request.bucketName = bucket;
        request.objectKey = key;
        request.uploadingData = data;
        bool done = false;
        std::optional<ObjectStorageClient::Error> result;
        client.putObject(request, [&](const std::optional<ObjectStorageClient::Error>& error) {
            result = error;
            done = true;
        });
        EXPECT_TRUE(ui::waitUntil([&] { return done; }, 30000));
        return result;
    }

    // Sends a head and then up to `bodyBytes` of body on a fresh connection; returns what
    // came back and how much of the body went out before the server closed.
    QPair<QByteArray, qint64> rawExchange(const QByteArray& head, qint64 bodyBytes) {
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", QUrl(baseUrl).port());
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(head);
        const QByteArray chunk(kMiB, 'x');
        qint64 sent = 0;
        QByteArray answer;
        // The body goes out as fast as the server takes it; a server that refused closes.
        while (sent < bodyBytes && socket.state() == QAbstractSocket::ConnectedState) {
            if (socket.bytesToWrite() < 4 * kMiB) {
                socket.write(chunk.left(int(std::min(kMiB, bodyBytes - sent))));
                sent += std::min(kMiB, bodyBytes - sent);
            }
            socket.waitForBytesWritten(50);
            answer += socket.readAll();
        }
        ui::waitUntil(
            [&] {
                answer += socket.readAll();
                return socket.state() != QAbstractSocket::ConnectedState ||
                       answer.contains("\r\n\r\n");
            },
            10000);
        return {answer, sent};
    }

    QString code(const QString& method, const QJsonObject& body) {
        return api(method, body).value("retCode").toVariant().toString();
    }

    // What the program printed last for `pattern`'s first group (e.g. a texted code).
    QString printed(const QString& pattern) { return lastPrinted(server, output, pattern); }

    // Has a code texted to the number and returns it.
    QString textedCode(const QString& mobile) {
        EXPECT_EQ(
            code("Frame/SendMessage", {{"mobiles", mobile}, {"flag", "REG"}, {"captcha", ""}}),
            "0");
        return printed(QString("REG code for %1: (\\d{6})").arg(mobile));
    }

    QString chatUrl() { return printed("Customer-service chat on (ws://\\S+)"); }

    bool alive() {
        return server.state() == QProcess::Running && code("Frame/checkUpgrade", {}) == "0";
    }

    // A second account besides the demo user's: 10002, number 13800138001; returns the
    // digest of its password.
    QString addOtherUser() {
        EXPECT_EQ(code("User/checkMobile", {{"mobile", "13800138000"}}), "0");
        QFile usersFile(dataDir + "/users.json");
        EXPECT_TRUE(usersFile.open(QIODevice::ReadOnly));
        QJsonArray users = QJsonDocument::fromJson(usersFile.readAll()).array();
        usersFile.close();
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash("other123", QCryptographicHash::Md5).toHex());
        users.append(
            QJsonObject{{"userId", 10002}, {"mobile", "13800138001"}, {"passWord", digest}});
        EXPECT_TRUE(usersFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        usersFile.write(QJsonDocument(users).toJson());
        return digest;
    }

    static QString demoDigest() {
        return QString::fromLatin1(
            QCryptographicHash::hash("vantiro123", QCryptographicHash::Md5).toHex());
    }

    bool signInDemoUser() {
        return code("MobileUser/login", {{"mobile", "13800138000"}, {"passWord", demoDigest()}}) ==
               "0";
    }

    // The demo user signed in on `network`, and the second account (see addOtherUser()) on
    // `other`.
    void signInDemoAndOther(QNetworkAccessManager& other) {
        const QString otherDigest = addOtherUser();
        ASSERT_TRUE(signInDemoUser());
        ASSERT_EQ(
            apiAs(other, "MobileUser/login", {{"mobile", "13800138001"}, {"passWord", otherDigest}})
                .value("retCode"),
            0);
    }

    // Registers the number with a texted code; returns the new user's id, 0 on failure.
    qint64 registerNewUser(const QString& mobile) {
        EXPECT_EQ(code("Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", textedCode(mobile)}}),
                  "0");
        const QJsonObject registered =
            api("User/registerUser",
                {{"mobile", mobile},
                 {"passWord",
                  QString::fromLatin1(
                      QCryptographicHash::hash("045684", QCryptographicHash::Md5).toHex())}});
        EXPECT_EQ(registered.value("retCode").toVariant().toString(), "0");
        return registered.value("retObj").toInteger();
    }

    // The key of the invitation of `inviter` to `team`, asked for by `phone` (by default the
    // phone of the demo user's sign-in); empty when refused.
    QString shortParam(const QString& inviter, const QString& team) {
        return shortParamAs(network, inviter, team);
    }
    QString shortParamAs(QNetworkAccessManager& phone, const QString& inviter,
                         const QString& team) {
        const QJsonObject fields{{"invitecode", inviter}, {"compId", team}};
        const QJsonObject answer = apiAs(
            phone, "Frame/getShortParam",
            {{"data", QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact))}});
        return answer.value("retCode").toVariant().toString() == "0"
                   ? answer.value("retObj").toString()
                   : QString();
    }

    // The page an invitation link with the key opens.
    QString invitationPage(const QString& key) {
        return QString::fromUtf8(send("GET", "invite/team?p=" + key, {}).body);
    }

    // A chat client of the user signed in to the back end on `phone`, signed in to the chat
    // and in a conversation.
    std::unique_ptr<ChatClient> enterChat(QNetworkAccessManager& phone, const QString& userId) {
        auto client = std::make_unique<ChatClient>(chatUrl(), cookiesOf(phone));
        EXPECT_TRUE(client->login(userId));
        EXPECT_TRUE(client->request(chatBegin()));
        return client;
    }

    // Has the agent say something to a user of the chat; returns the HTTP status.
    int agentSays(const QJsonObject& body) { return agent("POST", "/say", body).status; }

    // Makes the users members of the teams (the teams of the store, and new ones of those ids
    // named "团队<id>"), with the back end stopped; starts it again.
    void makeMembers(const QList<qint64>& users, const QList<qint64>& teams) {
        ASSERT_EQ(code("Comp/searchComp", {{"myValue", "301"}}), "0") << "the teams are made";
        stop();
        QFile file(dataDir + "/teams.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonArray all = QJsonDocument::fromJson(file.readAll()).array();
        file.close();
        for (const qint64 id : teams) {
            qsizetype at = 0;
            while (at < all.size() && all.at(at).toObject().value("compId").toInteger() != id) ++at;
            if (at == all.size())
                all.append(QJsonObject{{"compId", id},
                                       {"compName", QString("团队%1").arg(id)},
                                       {"members", QJsonArray()}});
            QJsonObject team = all.at(at).toObject();
            QJsonArray members = team.value("members").toArray();
            for (const qint64 user : users) {
                const bool member = std::any_of(members.begin(), members.end(), [&](const auto& m) {
                    return m.toObject().value("userId").toInteger() == user;
                });
                if (!member)
                    members.append(QJsonObject{{"userId", user}, {"name", QString::number(user)}});
            }
            team.insert("members", members);
            all.replace(at, team);
        }
        setDataFile("teams.json", QJsonDocument(all).toJson());
        start();
    }

    // Writes a file of the data folder (a counter, a store), or deletes it when there is
    // nothing to write.
    void setDataFile(const QString& name, const std::optional<QByteArray>& content) {
        QFile file(dataDir + "/" + name);
        if (!content) {
            file.remove();
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(*content);
    }

    QProcess server;
    QString dataDir;
    QString baseUrl;
    QString output;
    QNetworkAccessManager network;
};

// The page behind the "我的" tab's hidden counter names the app as every other screen does.
TEST_F(DevServerTest, TheColourEggPageNamesTheApp) {
    const Answer page = send("GET", "web/qa/coloerEgg.html", {});
    ASSERT_EQ(page.status, 200);
    const QString html = QString::fromUtf8(page.body);
    EXPECT_TRUE(html.contains(">Tavik</h1>")) << qPrintable(html);
    EXPECT_FALSE(html.contains("Vantiro")) << qPrintable(html);
}

TEST_F(DevServerTest, PagesFarOutOfRangeAreEmptyAndTheServerLives) {
    const qint64 huge = qint64(1) << 62;
    const qint64 max = std::numeric_limits<qint64>::max();
    struct Case {
        const char* method;
        QJsonObject body;
    };
    const Case cases[] = {
        {"MobileBusi/recommendList", {{"Pageindex", huge}, {"Pagesize", 20}}},
        {"MobileBusi/recommendList", {{"Pageindex", max}, {"Pagesize", 100}}},
        {"MobileBusi/recommendList", {{"Pageindex", huge}, {"Pagesize", max}}},
        {"Case/getMyCase", {{"userId", 10001}, {"type", 1}, {"index", huge}, {"count", 20}}},
        {"Case/getMyCase", {{"userId", 10001}, {"type", 1}, {"index", max}, {"count", max}}},
    };
    ASSERT_TRUE(signInDemoUser());
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(c.body).toJson().toStdString());
        const QJsonObject answer = api(c.method, c.body);
        const QJsonValue list = answer.value("retObj").isObject()
                                    ? answer.value("retObj").toObject().value("caseList")
                                    : answer.value("retObj");
        EXPECT_TRUE(answer.value("retCode") == QJsonValue("999") || list.toArray().isEmpty())
            << QJsonDocument(answer).toJson().toStdString();
    }
    // The first page is still there.
    const QJsonObject first = api("MobileBusi/recommendList", {{"Pageindex", 0}, {"Pagesize", 5}});
    EXPECT_EQ(first.value("retObj").toArray().size(), 5);
}

TEST_F(DevServerTest, BodiesOverTheLimitAreCutOffByTheirDeclaredLength) {
    struct Case {
        const char* name;
        QByteArray head;
    };
    const Case cases[] = {
        {"declared over the limit",
         "POST /API/MobileUser/login HTTP/1.1\r\nHost: x\r\nContent-Length: 62914560\r\n\r\n"},
        {"storage object over the limit",
         "PUT /storage/tk-image/a.jpg HTTP/1.1\r\nHost: x\r\nContent-Length: 62914560\r\n\r\n"},
        {"length not declared",
         "POST /API/MobileUser/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"},
        {"length beyond any number",
         "POST /API/MobileUser/login HTTP/1.1\r\nHost: x\r\nContent-Length: "
         "99999999999999999999\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [answer, sent] = rawExchange(c.head, 60 * kMiB);
        EXPECT_LT(sent, 60 * kMiB) << "the server read the whole body";
        EXPECT_FALSE(answer.contains(" 200 ")) << answer.left(200).toStdString();
    }
    // Bodies under the limit are still taken, and the server still serves.
    const QJsonObject big{{"mobile", "13800138000"}, {"padding", QString(20 * kMiB, 'p')}};
    EXPECT_EQ(
        send("POST", "API/MobileUser/login", QJsonDocument(big).toJson(QJsonDocument::Compact))
            .status,
        200);
    EXPECT_EQ(api("Frame/checkUpgrade", {}).value("retCode").toVariant().toString(), "0");
}

TEST_F(DevServerTest, StorageTakesOnlyPutsSignedWithItsKeyIntoItsBucket) {
    const QByteArray data = "\xFF\xD8picture";
    EXPECT_FALSE(put(kBucket, "upload/20261213/a.jpg", data).has_value());
    const QString stored = dataDir + "/storage/tk-image/upload/20261213/a.jpg";
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data);

    const auto wrongSecret = put(kBucket, "upload/b.jpg", data, "not-the-secret");
    ASSERT_TRUE(wrongSecret.has_value());
    EXPECT_EQ(wrongSecret->httpStatus, 403);
    const auto otherBucket = put("other-bucket", "upload/c.jpg", data);
    ASSERT_TRUE(otherBucket.has_value());
    EXPECT_EQ(otherBucket->httpStatus, 403);

    // A signature made for one body does not carry another.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray host = QUrl(baseUrl).authority().toUtf8();
    const SignatureV4::Headers headers{{"host", host},
                                       {"x-amz-content-sha256", SignatureV4::payloadHash(data)},
                                       {"x-amz-date", SignatureV4::amzDate(now)}};
    const SignatureV4 signer(kKeyId, kSecret, "us-east-1");
    const QByteArray authorization =
        signer.authorization({"PUT", "/storage/tk-image/upload/d.jpg", QByteArray(), headers,
                              SignatureV4::payloadHash(data)},
                             now);
    QList<QPair<QByteArray, QByteArray>> sent{headers.begin() + 1, headers.end()};
    sent.append({"Authorization", authorization});
    EXPECT_EQ(send("PUT", "storage/tk-image/upload/d.jpg", data, sent).status, 200);
    EXPECT_EQ(send("PUT", "storage/tk-image/upload/e.jpg", data, sent).status, 403);
    EXPECT_EQ(send("PUT", "storage/tk-image/upload/d.jpg", "other bytes", sent).status, 403);

    struct Case {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    const Case refused[] = {
        {"no authorization", {}},
        {"any text", {{"Authorization", "x"}}},
        {"another key id",
         {{"Authorization", QByteArray(authorization).replace(kKeyId, "someone-else")},
          sent[0],
          sent[1]}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send("PUT", "storage/tk-image/upload/f.jpg", data, c.headers).status, 403);
    }
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/storage/tk-image/upload/e.jpg"));
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/storage/tk-image/upload/f.jpg"));
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/storage/other-bucket"));
}

TEST_F(DevServerTest, EverythingItWritesIsOwnerOnly) {
    ASSERT_TRUE(signInDemoUser());
    api("Case/getMyCase", {{"userId", 10001}, {"type", 1}});
    ASSERT_FALSE(put(kBucket, "upload/20261213/g.jpg", "picture").has_value());
    const QString storage = dataDir + "/storage";
    for (const QString& folder :
         {dataDir, storage, storage + "/tk-image", storage + "/tk-image/upload",
          storage + "/tk-image/upload/20261213"}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(modeOf(folder), ownerOnly(true));
    }
    for (const QString& path : {dataDir + "/users.json", dataDir + "/cases.json",
                                storage + "/tk-image/upload/20261213/g.jpg"}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(modeOf(path), ownerOnly(false));
    }
}

// The files it keeps outlive kills in the middle of writing them: after each kill during a
// stream of withdrawals and feedback texts the wallet and the feedback read whole, every
// feedback text it accepted is kept, and the back end started again goes on with the wallet
// as the withdrawals left it, never with the demo wallet.
TEST_F(DevServerTest, KillsDuringWritesLeaveTheWalletAndTheFeedbackWhole) {
    ASSERT_TRUE(signInDemoUser());
    constexpr qint64 kDemoBalanceFen = 1234567;
    constexpr qint64 kWithdrawalFen = 1000;
    constexpr int kRounds = 5;
    constexpr int kRequestsPerKind = 30;
    // Long texts, so that the feedback file grows large and takes a while to write.
    const QString text(8 * 1024, QChar(0x597D));
    const auto readWhole = [&](const char* name) {
        QFile file(dataDir + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << name << " reads whole";
        return document;
    };
    QSet<QString> accepted;
    qint64 withdrawnFen = 0;
    qint64 askedFen = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Each reply with the feedback text's mark, or none for a withdrawal.
        QList<QPair<QNetworkReply*, QString>> replies;
        const auto post = [&](const QString& method, const QJsonObject& body) {
            QNetworkRequest request(QUrl(baseUrl + "API/" + method));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            return network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        };
        for (int i = 0; i < kRequestsPerKind; ++i) {
            const QString mark = QString("round %1 text %2:").arg(round).arg(i);
            replies.append(
                {post("MobileBusi/AddFeedback", {{"userId", "10001"}, {"content", mark + text}}),
                 mark});
            replies.append({post("User/withdrawCash", {{"userID", 10001},
                                                       {"passWord", demoDigest()},
                                                       {"cash", kWithdrawalFen / 100}}),
                            QString()});
        }
        askedFen += kRequestsPerKind * kWithdrawalFen;
        const auto answered = [&] {
            return std::count_if(replies.cbegin(), replies.cend(),
                                 [](const auto& sent) { return sent.first->isFinished(); });
        };
        // Killed with some of the answers given and others still being written.
        ASSERT_TRUE(ui::waitUntil([&] { return answered() >= 6 + 9 * round; }, 60000));
        stop();
        ASSERT_TRUE(ui::waitUntil([&] { return answered() == replies.size(); }, 30000));
        for (const auto& [reply, mark] : replies) {
            const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
            if (reply->error() == QNetworkReply::NoError && answer.value("retCode") == 0 &&
                !mark.isEmpty())
                accepted.insert(mark);
            delete reply;
        }

        EXPECT_TRUE(readWhole("wallet.json").isObject());
        QSet<QString> kept;
        for (const QJsonValue& entry : readWhole("feedback.json").array())
            kept.insert(entry.toObject().value("content").toString().section(':', 0, 0) + ':');
        for (const QString& mark : accepted)
            EXPECT_TRUE(kept.contains(mark)) << "accepted and lost: " << mark.toStdString();

        start();
        const qint64 balance = api("User/getWalletInfo", {{"userId", 10001}})
                                   .value("retObj")
                                   .toObject()
                                   .value("feeMoney")
                                   .toInteger();
        // Withdrawals written but not answered before the kill count too.
        EXPECT_LE(balance, kDemoBalanceFen - withdrawnFen);
        EXPECT_GE(balance, kDemoBalanceFen - askedFen);
        withdrawnFen = kDemoBalanceFen - balance;
    }
    EXPECT_GT(withdrawnFen, 0);
    EXPECT_FALSE(accepted.isEmpty());
}

// A file found torn (as one written in place by an earlier program may be) is kept aside
// next to it and the demo world is not laid over it: the demo user's wallet reads empty, not
// as the demo wallet, and the feedback goes on in a file of its own.
TEST_F(DevServerTest, AFileFoundTornIsKeptAsideAndNoDemoDataTakesItsPlace) {
    stop();
    const QByteArray tornWallet = R"({"10001": {"feeMoney": 868567, "comm": [)";
    setDataFile("wallet.json", tornWallet);
    setDataFile("feedback.json", QByteArray());
    start();
    ASSERT_TRUE(signInDemoUser());
    const QJsonObject wallet =
        api("User/getWalletInfo", {{"userId", 10001}}).value("retObj").toObject();
    EXPECT_EQ(wallet.value("feeMoney").toInteger(), 0) << "not the demo wallet";
    ASSERT_EQ(
        api("MobileBusi/AddFeedback", {{"userId", "10001"}, {"content", "好用"}}).value("retCode"),
        0);

    const QDir folder(dataDir);
    for (const auto& [name, torn] : {QPair<QString, QByteArray>{"wallet.json", tornWallet},
                                     QPair<QString, QByteArray>{"feedback.json", {}}}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList aside = folder.entryList({name + ".unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(folder.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), torn);
    }
    QFile feedback(dataDir + "/feedback.json");
    ASSERT_TRUE(feedback.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(feedback.readAll()).array().size(), 1);
}

TEST_F(DevServerTest, AForgottenPasswordIsResetOnlyWithTheTextedCodeAndSignsInNext) {
    const QString mobile = "13800138000";
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("newpass88", QCryptographicHash::Md5).toHex());
    const QJsonObject reset{{"mobile", mobile}, {"passWord", digest}};
    EXPECT_EQ(api("User/checkMobile", {{"mobile", mobile}}).value("retObj").toInt(), 1);
    EXPECT_NE(api("User/forgotPassword", reset).value("retCode").toVariant().toString(), "0")
        << "no code was checked";

    ASSERT_EQ(api("Frame/SendMessage", {{"mobiles", mobile}, {"flag", "REG"}, {"captcha", ""}})
                  .value("retCode")
                  .toVariant()
                  .toString(),
              "0");
    // The code a person reads from the output.
    const QRegularExpression line(QString("REG code for %1: (\\d{6})").arg(mobile));
    QString code;
    ASSERT_TRUE(ui::waitUntil([&] {
        output += QString::fromUtf8(server.readAllStandardOutput());
        code = line.match(output).captured(1);
        return !code.isEmpty();
    }));
    const QString wrong = code == "000000" ? "111111" : "000000";
    EXPECT_NE(api("Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", wrong}})
                  .value("retCode")
                  .toVariant()
                  .toString(),
              "0");
    EXPECT_EQ(api("Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", code}})
                  .value("retCode")
                  .toVariant()
                  .toString(),
              "0");
    EXPECT_NE(api("User/forgotPassword", {{"mobile", mobile}, {"passWord", "newpass88"}})
                  .value("retCode")
                  .toVariant()
                  .toString(),
              "0")
        << "only a digest is taken";
    EXPECT_EQ(api("User/forgotPassword", reset).value("retCode").toVariant().toString(), "0");
    EXPECT_NE(api("User/forgotPassword", reset).value("retCode").toVariant().toString(), "0")
        << "a checked code serves once";

    auto signIn = [&](const QString& password) {
        return api("MobileUser/login", {{"mobile", mobile}, {"passWord", password}})
            .value("retCode")
            .toVariant()
            .toString();
    };
    EXPECT_EQ(signIn(digest), "0");
    EXPECT_NE(signIn(QString::fromLatin1(
                  QCryptographicHash::hash("vantiro123", QCryptographicHash::Md5).toHex())),
              "0");
}

TEST_F(DevServerTest, ATeamSavedByItsCreatorIsFoundByItsPageListAndSearch) {
    const QString password = QString::fromLatin1(
        QCryptographicHash::hash("vantiro123", QCryptographicHash::Md5).toHex());
    const QJsonObject signedIn =
        api("MobileUser/login", {{"mobile", "13800138000"}, {"passWord", password}});
    ASSERT_EQ(signedIn.value("retCode").toVariant().toString(), "0");
    // The wizard's team-icon step uploads the picture and sends its key; the skills step the
    // chosen categories' ids.
    const QByteArray picture = testImages::pngBytes(QSize(40, 40), QColor("#3366CC"));
    ASSERT_FALSE(put(kBucket, "10001/team.png", picture).has_value());
    ASSERT_EQ(code("User/updateIdentityInfo", {{"userId", 10001},
                                               {"mobile", "13800138000"},
                                               {"compHeadPortrait", "10001/team.png"}}),
              "0");
    const QJsonObject saved = api("User/saveIdentityInfo", {{"userId", 10001},
                                                            {"mobile", "13800138000"},
                                                            {"type", "compB"},
                                                            {"userName", "赵创"},
                                                            {"pdName", "新芽推广"},
                                                            {"joinType", 2},
                                                            {"skuList", "101,201,999"},
                                                            {"cityList", "1,3,999"}});
    ASSERT_EQ(saved.value("retCode").toVariant().toString(), "0");
    const qint64 compId = saved.value("retObj").toInteger();
    ASSERT_GT(compId, 0);

    const QJsonObject page =
        api("Comp/getCompInfo", {{"compId", compId}, {"userId", 10001}}).value("retObj").toObject();
    EXPECT_EQ(page.value("compName").toString(), "新芽推广");
    EXPECT_EQ(page.value("joinType").toInt(), 2);
    EXPECT_EQ(page.value("cityList").toArray(), (QJsonArray{"北京市", "广州市"}));
    EXPECT_EQ(page.value("userCount").toInt(), 1);
    EXPECT_EQ(page.value("goodatList").toArray(),
              (QJsonArray{QJsonObject{{"title", "社区地推"}, {"percent", 50}},
                          QJsonObject{{"title", "线上问卷"}, {"percent", 50}}}));
    // The picture shown is the one uploaded.
    const auto served = [&](const QString& address) {
        EXPECT_TRUE(address.startsWith(baseUrl)) << qPrintable(address);
        return send("GET", address.mid(baseUrl.size()), {}).body;
    };
    EXPECT_EQ(served(page.value("hreadPortrait").toString()), picture);

    const QJsonArray own = api("Comp/getCompList", {{"userId", 10001}}).value("retObj").toArray();
    const auto ownEntry = std::find_if(own.begin(), own.end(), [&](const QJsonValue& team) {
        return team.toObject().value("compId").toInteger() == compId;
    });
    ASSERT_NE(ownEntry, own.end());
    EXPECT_EQ(served(ownEntry->toObject().value("headPortrait").toString()), picture);
    const QJsonArray found =
        api("Comp/searchComp", {{"myValue", "新芽"}, {"userId", 10001}}).value("retObj").toArray();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().toObject().value("compId").toInteger(), compId);
    EXPECT_EQ(served(found.first().toObject().value("headPortrait").toString()), picture);
}

// A name a user gave in the wizard is taken for everybody else, and stays free for its giver,
// who steps back to it or starts the wizard anew.
TEST_F(DevServerTest, ANameGivenInTheWizardIsTakenForOthersAndStaysItsGivers) {
    QNetworkAccessManager other;
    signInDemoAndOther(other);
    ASSERT_FALSE(HasFatalFailure());
    QNetworkAccessManager stranger;
    const auto check = [&](QNetworkAccessManager& phone, const QString& name) {
        return apiAs(phone, "Comp/checkCompName", {{"compName", name}}).value("retObj").toString();
    };
    EXPECT_EQ(check(network, "新芽推广"), "1");
    // The demo teams' names, but for their creator.
    EXPECT_EQ(check(network, "星火团队"), "0");
    EXPECT_EQ(check(network, "蓝海推广"), "0");
    EXPECT_EQ(check(other, "演示推广团队"), "0");
    const QJsonObject answered = api(
        "User/updateIdentityInfo",
        {{"userId", 10001}, {"mobile", "13800138000"}, {"type", "compB"}, {"pdName", "新芽推广"}});
    ASSERT_EQ(answered.value("retCode").toVariant().toString(), "0");
    EXPECT_EQ(check(network, "新芽推广"), "1") << "the giver's own answer";
    EXPECT_EQ(check(other, "新芽推广"), "0") << "another user";
    EXPECT_EQ(check(stranger, "新芽推广"), "0") << "nobody signed in";
    EXPECT_EQ(check(other, "新芽"), "1");
}

TEST_F(DevServerTest, ProfileValuesVerificationAndFeedbackAreKeptForTheSignedInUser) {
    const auto code = [](const QJsonObject& answer) {
        return answer.value("retCode").toVariant().toString();
    };
    const QJsonObject who{{"userId", 10001}};
    EXPECT_NE(code(api("User/updateDetailUsrMsg", {{"userId", 10001}, {"usrName", "x"}})), "0")
        << "only for a signed-in user";
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash("vantiro123", QCryptographicHash::Md5).toHex());
    ASSERT_EQ(code(api("MobileUser/login", {{"mobile", "13800138000"}, {"passWord", digest}})),
              "0");

    const auto update = [&](const QString& key, const QJsonValue& value) {
        return code(api("User/updateDetailUsrMsg", {{"userId", 10001}, {key, value}}));
    };
    EXPECT_EQ(update("usrName", "新名字"), "0");
    EXPECT_EQ(update("sex", "1"), "0");
    EXPECT_EQ(update("jdTime", 2), "0");
    EXPECT_EQ(update("userJdAddress", "131,289"), "0");
    EXPECT_EQ(update("HeadPortrait", "upload/20260101/head.jpg"), "0");
    EXPECT_EQ(update("storePhoto", "{\"1\": \"upload/a.jpg\", \"2\": \"\"}"), "0");
    EXPECT_NE(update("sex", "男"), "0");
    EXPECT_NE(update("birth", "1990-02-30"), "0");
    EXPECT_NE(update("jdTime", "2"), "0");
    EXPECT_NE(update("userJdAddress", "131,abc"), "0");
    EXPECT_NE(update("somethingElse", "x"), "0");

    const QJsonObject profile = api("User/GetDetailUsrMsg", who).value("retObj").toObject();
    const QString images = baseUrl + "images/";
    EXPECT_EQ(profile.value("usrName"), "新名字");
    EXPECT_EQ(profile.value("sex"), "1");
    EXPECT_EQ(profile.value("jdTime"), 2);
    EXPECT_EQ(profile.value("userJdAddress").toArray().size(), 2);
    EXPECT_EQ(profile.value("HeadPortrait"), images + "upload/20260101/head.jpg");
    EXPECT_EQ(profile.value("ossBaseUrl"), images);
    const QJsonObject photos =
        QJsonDocument::fromJson(profile.value("storePhoto").toString().toUtf8()).object();
    EXPECT_EQ(photos, (QJsonObject{{"1", images + "upload/a.jpg"}, {"2", ""}}));
    // The balance in yuan is the wallet's available fen.
    const qint64 fen =
        api("User/getWalletInfo", who).value("retObj").toObject().value("feeMoney").toInteger();
    EXPECT_EQ(profile.value("walletBalance"),
              QString("%1.%2").arg(fen / 100).arg(fen % 100, 2, 10, QChar('0')));

    // A verification waits for review until it is decided by hand.
    EXPECT_NE(code(api("User/authentication", {{"userId", 10001}, {"usrIdFrontImg", "a"}})), "0");
    ASSERT_EQ(code(api("User/authentication", {{"userId", 10001},
                                               {"usrIdFrontImg", "upload/f.jpg"},
                                               {"usrIdBackImg", "upload/b.jpg"},
                                               {"usrIdHandheldImg", "upload/h.jpg"}})),
              "0");
    const auto state = [&] {
        return api("User/GetDetailUsrMsg", who)
            .value("retObj")
            .toObject()
            .value("authenticationState");
    };
    EXPECT_EQ(state(), "3");
    EXPECT_EQ(send("GET", "dev/authentication?userId=10001&result=maybe", {}).status, 400);
    EXPECT_EQ(send("GET", "dev/authentication?userId=10001&result=pass", {}).status, 200);
    EXPECT_EQ(state(), "1");
    EXPECT_EQ(send("GET", "dev/authentication?userId=10001&result=refuse", {}).status, 409);

    EXPECT_NE(code(api("MobileBusi/AddFeedback", {{"userId", "10001"}, {"content", ""}})), "0");
    EXPECT_EQ(code(api("MobileBusi/AddFeedback", {{"userId", "10001"}, {"content", "  好用"}})),
              "0");
    QFile feedback(dataDir + "/feedback.json");
    ASSERT_TRUE(feedback.open(QIODevice::ReadOnly));
    const QJsonArray kept = QJsonDocument::fromJson(feedback.readAll()).array();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].toObject().value("content"), "  好用");
    EXPECT_EQ(modeOf(dataDir + "/feedback.json"), ownerOnly(false));
}

// Every route the dev back end has, sent ids and numbers no client sends: negative, beyond
// any integer, not numbers at all, names out of their folder; by the demo user signed in
// and by nobody. The server answers each and lives on.
TEST_F(DevServerTest, HostileIdsOnEveryRouteLeaveTheServerAlive) {
    backend::Server listing;
    DevContext context{listing, homePath() + "/listing"};
    installAllRoutes(context);
    const QStringList routes = listing.routes();
    ASSERT_GT(routes.size(), 50);
    ASSERT_TRUE(signInDemoUser());

    const QStringList names{
        "-1",   "-9223372036854775808", "9223372036854775807", "99999999999999999999", "abc",
        "-1.5", "..%2F..%2Fusers"};
    const QStringList suffixes{"", ".svg", ".png", ".html"};
    const QJsonArray values{-1,
                            qint64(std::numeric_limits<qint64>::min()),
                            qint64(std::numeric_limits<qint64>::max()),
                            1e308,
                            "-1",
                            "99999999999999999999",
                            "abc",
                            QJsonArray{},
                            QJsonObject{}};
    const QStringList idKeys{
        "id",        "compId",    "compID",   "instanceId", "instanceid", "Instanceid", "pid",
        "cpId",      "cpid",      "NId",      "newsId",     "index",      "count",      "type",
        "Pageindex", "Pagesize",  "fatherid", "cityList",   "citycode",   "CityID",     "cityId",
        "cash",      "jdTime",    "kind",     "stat",       "isMy",       "result",     "sku",
        "skuId",     "teamId",    "flag",     "ts",         "w",          "mobile",     "mobiles",
        "latitude",  "longitude", "location", "startTime",  "endTime",    "data",       "url"};
    for (const QString& route : routes) {
        SCOPED_TRACE(route.toStdString());
        if (route.endsWith('*')) {
            for (const QString& name : names)
                for (const QString& suffix : suffixes)
                    send("GET", route.mid(1).chopped(1) + name + suffix, {});
        } else {
            for (const QJsonValue& value : values)
                for (const QJsonValue& user : {QJsonValue(10001), value}) {
                    QJsonObject body{{"userId", user}, {"userID", user}};
                    QUrlQuery query;
                    for (const QString& key : idKeys) {
                        body.insert(key, value);
                        query.addQueryItem(key, value.toVariant().toString());
                    }
                    query.addQueryItem("userId", user.toVariant().toString());
                    send("POST", route.mid(1) + "?" + query.toString(QUrl::FullyEncoded),
                         QJsonDocument(body).toJson(QJsonDocument::Compact));
                }
        }
        ASSERT_TRUE(alive()) << qPrintable(output);
    }
}

// A texted code can be guessed neither by many tries nor at leisure: it dies with its fifth
// wrong try, and with its lifetime.
TEST_F(DevServerTest, ATextedCodeDiesAfterAFewWrongTriesAndWithItsLifetime) {
    const auto check = [&](const QString& mobile, const QString& regcode) {
        return api("Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", regcode}});
    };
    const QString guessed = "13900000001";
    const QString right = textedCode(guessed);
    ASSERT_FALSE(right.isEmpty());
    const QString wrong = right == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i) EXPECT_NE(check(guessed, wrong).value("retCode"), "0");
    EXPECT_NE(check(guessed, right).value("retCode"), "0") << "the right code after five wrong";
    EXPECT_NE(code("User/registerUser", {{"mobile", guessed}, {"passWord", QString(32, 'a')}}),
              "0");

    // Four wrong tries leave it good.
    const QString careful = "13900000002";
    const QString kept = textedCode(careful);
    for (int i = 0; i < 4; ++i) EXPECT_NE(check(careful, wrong).value("retCode"), "0");
    EXPECT_EQ(check(careful, kept).value("retCode"), "0");

    // With a lifetime of no time at all, a code is dead as soon as it is sent.
    stop();
    start({"--code-lifetime", "0"});
    const QString late = "13900000003";
    const QString sent = textedCode(late);
    const QJsonObject answer = check(late, sent);
    EXPECT_NE(answer.value("retCode"), "0");
    EXPECT_EQ(answer.value("retMsg"), "验证码已过期，请重新获取");
}

// The picture code is drawn, not written: its picture holds no text that spells it.
TEST_F(DevServerTest, ThePictureCodeIsDrawnAsShapesWithoutText) {
    const Answer picture = send("GET", "API/Frame/captcha.jpg?mobile=13900000004", {});
    ASSERT_EQ(picture.status, 200);
    const QString glyphs = printed("picture code for 13900000004: ([A-Z0-9]{4})");
    ASSERT_EQ(glyphs.size(), 4);
    EXPECT_FALSE(picture.body.contains("<text")) << picture.body.toStdString();
    for (const QChar glyph : glyphs) {
        SCOPED_TRACE(QString(glyph).toStdString());
        EXPECT_FALSE(
            QString::fromUtf8(picture.body)
                .contains(QRegularExpression(
                    QString(">\\s*%1\\s*<").arg(QRegularExpression::escape(QString(glyph))))));
    }
    EXPECT_GE(picture.body.count("<path"), 4);
    QSvgRenderer renderer(picture.body);
    EXPECT_TRUE(renderer.isValid());
}

// The tables that grow with requests keep a bound: the short parameters (one per invitation
// of a member to their team, each inviter's newest hundred, so that nobody's keys push out
// another's) and the SMS desk (the newest thousand numbers).
TEST_F(DevServerTest, TheShortParameterTableAndTheSmsDeskKeepABound) {
    const auto page = [&](const QString& key) { return invitationPage(key); };
    QNetworkAccessManager other;
    signInDemoAndOther(other);
    ASSERT_FALSE(HasFatalFailure());
    const QString first = shortParam("10001", "301");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(shortParam("10001", "301"), first) << "the same invitation, the same key";
    EXPECT_EQ(shortParam("10001", QString(100000, '1')), "");
    EXPECT_TRUE(page(first).contains("邀请您加入星火团队"));

    // Keys only for a member of the team.
    EXPECT_EQ(shortParam("10001", "302"), "") << "a team the user is not in";
    EXPECT_EQ(shortParam("10001", "20000"), "") << "no such team";
    EXPECT_EQ(shortParamAs(other, "10002", "301"), "") << "a user of no team";

    // Another user of a hundred and one teams mints a key for each.
    QList<qint64> many;
    for (int i = 0; i < 101; ++i) many.append(20000 + i);
    makeMembers({10002}, many);
    ASSERT_FALSE(HasFatalFailure());
    QStringList keys;
    for (const qint64 team : many) keys.append(shortParamAs(other, "10002", QString::number(team)));
    EXPECT_FALSE(keys.contains(QString()));
    EXPECT_TRUE(page(keys.first()).contains("邀请已失效")) << "the inviter's oldest makes room";
    EXPECT_TRUE(page(keys.last()).contains("邀请您加入团队20100"));
    EXPECT_TRUE(page(first).contains("邀请您加入星火团队")) << "another inviter's key stays";

    const QString mobile = "13900000100";
    ASSERT_EQ(code("Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", textedCode(mobile)}}),
              "0");
    for (int i = 0; i < 1000; ++i)
        code("Frame/SendMessage",
             {{"mobiles", QString("137%1").arg(i, 8, 10, QChar('0'))}, {"flag", "REG"}});
    EXPECT_NE(code("User/registerUser", {{"mobile", mobile}, {"passWord", QString(32, 'a')}}), "0")
        << "the number texted first is forgotten";
}

// Invitation links outlive a restart of the back end: a key issued before never names another
// team afterwards.
TEST_F(DevServerTest, InvitationKeysAreNeverIssuedTwiceAcrossRestarts) {
    const auto page = [&](const QString& key) { return invitationPage(key); };
    ASSERT_TRUE(signInDemoUser());
    const QString before = shortParam("10001", "301");
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(page(before).contains("星火团队"));

    stop();
    start();
    const QString after = shortParam("10001", "305");
    ASSERT_FALSE(after.isEmpty());
    EXPECT_NE(after, before);
    EXPECT_TRUE(page(after).contains("演示推广团队"));
    EXPECT_TRUE(page(before).contains("星火团队")) << "the old link opens its team still";
}

// The key counter is believed only when it holds one number: a damaged or missing one goes
// on above every key kept, and the keys kept open their teams whatever became of it.
TEST_F(DevServerTest, AnInvitationKeyCounterThatIsDamagedGoesOnAboveEveryKeyKept) {
    // The invitation made after each damage: by the demo user or the other one, to a team.
    struct Invitation {
        bool byOther;
        const char* team;
        const char* teamName;
    };
    const Invitation invitations[] = {
        {false, "302", "蓝海推广"}, {false, "303", "晨光地推"}, {false, "304", "城市先锋"},
        {true, "301", "星火团队"},  {true, "302", "蓝海推广"},  {true, "303", "晨光地推"},
    };
    const QList<DamagedCounter> damages = damagedCounters();
    ASSERT_EQ(damages.size(), qsizetype(std::size(invitations)));
    QNetworkAccessManager other;
    signInDemoAndOther(other);
    ASSERT_FALSE(HasFatalFailure());
    makeMembers({10001, 10002}, {301, 302, 303, 304});
    ASSERT_FALSE(HasFatalFailure());
    QHash<QString, QString> teamOfKey{{shortParam("10001", "301"), "星火团队"}};
    for (qsizetype i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(damages[i].name);
        stop();
        setDataFile("invite-counter", damages[i].content);
        start();
        const Invitation& invitation = invitations[i];
        const QString key = invitation.byOther ? shortParamAs(other, "10002", invitation.team)
                                               : shortParam("10001", invitation.team);
        ASSERT_FALSE(key.isEmpty());
        EXPECT_FALSE(teamOfKey.contains(key)) << "a key issued before: " << key.toStdString();
        teamOfKey.insert(key, invitation.teamName);
        for (auto it = teamOfKey.cbegin(); it != teamOfKey.cend(); ++it)
            EXPECT_TRUE(invitationPage(it.key()).contains(it.value())) << it.key().toStdString();
    }
}

// The case counter alike: after any damage a grab gets an id above every case in the store.
TEST_F(DevServerTest, ACaseCounterThatIsDamagedGoesOnAboveEveryCaseKept) {
    ASSERT_TRUE(signInDemoUser());
    // Tasks with an even id: none of them is among the demo worker's cases.
    qint64 pid = 1000;
    const auto grab = [&] {
        pid += 2;
        return api("Case/grabCase", {{"pid", pid}, {"userId", 10001}})
            .value("retObj")
            .toObject()
            .value("instanceId")
            .toString()
            .toLongLong();
    };
    const auto highestKept = [&] {
        QFile file(dataDir + "/cases.json");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        qint64 highest = 0;
        for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array())
            highest =
                std::max(highest, entry.toObject().value("instanceId").toVariant().toLongLong());
        return highest;
    };
    for (const DamagedCounter& damage : damagedCounters()) {
        SCOPED_TRACE(damage.name);
        ASSERT_GT(grab(), 0);
        const qint64 highest = highestKept();
        stop();
        setDataFile("case-counter", damage.content);
        start();
        EXPECT_GT(grab(), highest);
    }
}

// A counter at the last number there is gives no next one: the request is refused and the
// back end lives on.
TEST_F(DevServerTest, CountersAtTheirLastNumberRefuseInsteadOfOverflowing) {
    const QByteArray last = QByteArray::number(std::numeric_limits<qint64>::max());
    stop();
    setDataFile("invite-counter", last);
    setDataFile("case-counter", last);
    start();
    ASSERT_TRUE(signInDemoUser());
    EXPECT_EQ(shortParam("10001", "301"), "");
    ASSERT_TRUE(alive());
    const QJsonObject grab = api("Case/grabCase", {{"pid", 1001}, {"userId", 10001}});
    EXPECT_EQ(grab.value("retMsg"), "工单编号已用完");
    EXPECT_TRUE(alive());
}

// The role wizard's answers are written only for the signed-in user's own record, only
// under the keys the wizard sends and only as texts or numbers of a bounded length; they are
// kept under "identity".
TEST_F(DevServerTest, WizardAnswersAreKeptOnlyForTheSignedInUserAsTheWizardSendsThem) {
    const auto answer = [&](const QString& method, const QString& key, const QJsonValue& value) {
        return code(
            method,
            {{"userId", 10001}, {"mobile", "13800138000"}, {"type", "compB"}, {key, value}});
    };
    const auto storedUser = [&] {
        QFile users(dataDir + "/users.json");
        EXPECT_TRUE(users.open(QIODevice::ReadOnly));
        for (const QJsonValue& user : QJsonDocument::fromJson(users.readAll()).array())
            if (user.toObject().value("userId").toInteger() == 10001) return user.toObject();
        return QJsonObject();
    };
    EXPECT_NE(answer("User/updateIdentityInfo", "pdName", "先锋"), "0") << "nobody signed in";
    EXPECT_NE(answer("User/saveIdentityInfo", "pdName", "先锋"), "0") << "nobody signed in";
    ASSERT_TRUE(signInDemoUser());
    EXPECT_NE(code("User/updateIdentityInfo",
                   {{"userId", 10001}, {"mobile", "13900000000"}, {"pdName", "先锋"}}),
              "0")
        << "another number";

    EXPECT_EQ(answer("User/updateIdentityInfo", "pdName", "先锋"), "0");
    EXPECT_EQ(answer("User/updateIdentityInfo", "workTime", 2), "0");
    const struct Refused {
        const char* name;
        QString key;
        QJsonValue value;
    } refused[] = {
        {"a key the wizard never sends", "isAdmin", "1"},
        {"a key of the record itself", "passWord", QString(32, 'a')},
        {"a text too long", "demand", QString(25 * 1024 * 1024, 'x')},
        {"a list", "cityList", QJsonArray{1, 2}},
        {"an object", "skuList", QJsonObject{{"a", 1}}},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(answer("User/updateIdentityInfo", r.key, r.value), "0");
        EXPECT_NE(answer("User/saveIdentityInfo", r.key, r.value), "0");
    }
    const QJsonObject user = storedUser();
    const QJsonObject identity = user.value("identity").toObject();
    EXPECT_EQ(identity.value("pdName"), "先锋");
    EXPECT_EQ(identity.value("workTime"), 2);
    EXPECT_FALSE(identity.contains("isAdmin"));
    EXPECT_FALSE(identity.contains("demand"));
    EXPECT_EQ(user.value("passWord").toString().size(), 32);
    EXPECT_LT(QFileInfo(dataDir + "/users.json").size(), 64 * 1024);
}

// A number that has just registered goes on through the role wizard without signing in
// again: the registration holds the account as a sign-in does, and the name the wizard is
// told becomes the name of the profile.
TEST_F(DevServerTest, ANewAccountAnswersTheRoleWizardRightAfterRegistering) {
    const QString mobile = "13900000200";
    const qint64 userId = registerNewUser(mobile);
    ASSERT_GT(userId, 0);
    const QJsonObject answer{{"userId", userId}, {"mobile", mobile}, {"type", "compB"}};
    QJsonObject name = answer;
    name.insert("userName", "新人");
    EXPECT_EQ(code("User/updateIdentityInfo", name), "0");
    const auto profileName = [&] {
        return api("User/GetDetailUsrMsg", {{"userId", userId}})
            .value("retObj")
            .toObject()
            .value("usrName")
            .toString();
    };
    EXPECT_EQ(profileName(), "新人") << "the name given is the profile's name";
    name.insert("userName", "");
    EXPECT_EQ(code("User/updateIdentityInfo", name), "0");
    EXPECT_EQ(profileName(), "新人") << "an empty name keeps the one given before";
    QJsonObject team = answer;
    team.insert("pdName", "新芽团队");
    EXPECT_EQ(code("User/saveIdentityInfo", team), "0");
    EXPECT_NE(code("User/updateIdentityInfo",
                   {{"userId", userId + 1}, {"mobile", mobile}, {"userName", "别人"}}),
              "0")
        << "only the account just made";
}

// The chat takes a sign-in only for the user whose back-end session the connection carries,
// with the back end's chat access id, and tells a sign-in refused for want of that session
// (which the app's sign-in brings back) from one refused for good; a new sign-in to the back
// end ends the session for the chat too. What the agent says to one user reaches that user alone,
// and only the agent, with the key the back end printed, may speak as the agent or read what users
// sent.
TEST_F(DevServerTest, TheChatSignsInOnlyTheSessionsUserAndSendsEachMessageToItsUser) {
    const QString otherDigest = addOtherUser();

    const QString url = chatUrl();
    ASSERT_FALSE(url.isEmpty());
    EXPECT_EQ(ChatClient(url).signInAnswer("10001"), "no session")
        << "not signed in to the back end";
    ASSERT_TRUE(signInDemoUser());
    const QByteArray demoSession = cookiesOf(network);
    QNetworkAccessManager otherPhone;
    ASSERT_EQ(apiAs(otherPhone, "MobileUser/login",
                    {{"mobile", "13800138001"}, {"passWord", otherDigest}})
                  .value("retCode"),
              0);
    const QByteArray otherSession = cookiesOf(otherPhone);
    struct Case {
        const char* what;
        QByteArray cookies;
        QString userId;
        QString accessId;
        QString answer;
    };
    const Case cases[] = {
        {"another access id", demoSession, "10001", "another-access-id", "refused"},
        {"no access id", demoSession, "10001", "", "refused"},
        {"no user id", demoSession, "", kChatAccessId, "refused"},
        {"no session", "", "10001", kChatAccessId, "no session"},
        {"a made-up session", "vantiro_session=" + QByteArray(64, 'a'), "10001", kChatAccessId,
         "no session"},
        {"another user's session", otherSession, "10001", kChatAccessId, "no session"},
        {"the other user's own", otherSession, "10002", kChatAccessId, "taken"},
        {"the user's own", demoSession, "10001", kChatAccessId, "taken"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatClient(url, c.cookies).signInAnswer(c.userId, c.accessId), c.answer)
            << c.what;
    ChatClient demo(url, demoSession);
    ChatClient other(url, otherSession);
    ASSERT_TRUE(demo.login("10001"));
    ASSERT_TRUE(other.login("10002"));

    EXPECT_EQ(send("GET", "chat/agent", {}).status, 401) << "without the agent's key";
    EXPECT_EQ(send("POST", "chat/agent/say", R"({"text":"假冒客服"})",
                   {{"Authorization", "Bearer " + QByteArray(32, '0')}})
                  .status,
              401);
    const auto say = [&](const QJsonObject& body) { return agentSays(body); };
    EXPECT_EQ(say({{"userId", "10002"}, {"text", "给第二位"}}), 200);
    EXPECT_EQ(say({{"userId", 10001}, {"text", "给演示用户"}}), 200);
    ASSERT_TRUE(ui::waitUntil([&] { return demo.texts().contains("给演示用户"); }));
    ASSERT_TRUE(ui::waitUntil([&] { return other.texts().contains("给第二位"); }));
    // The service writes to a connection in order: the second text came after the first.
    EXPECT_EQ(demo.texts(), QStringList{"给演示用户"});
    // Without a user named, the text goes to the newest sign-in alone.
    EXPECT_EQ(say({{"text", "给最新的"}}), 200);
    ASSERT_TRUE(ui::waitUntil([&] { return other.texts().contains("给最新的"); }));
    EXPECT_EQ(say({{"userId", 10001}, {"text", "再给演示用户"}}), 200);
    ASSERT_TRUE(ui::waitUntil([&] { return demo.texts().contains("再给演示用户"); }));
    EXPECT_EQ(demo.texts(), (QStringList{"给演示用户", "再给演示用户"}));
    EXPECT_FALSE(agent("GET", "").body.contains("假冒客服"));

    // The phone that signs in as another user ends the session it had: the chat takes it no
    // more.
    const QString demoDigest = QString::fromLatin1(
        QCryptographicHash::hash("vantiro123", QCryptographicHash::Md5).toHex());
    ASSERT_EQ(
        apiAs(otherPhone, "MobileUser/login", {{"mobile", "13800138000"}, {"passWord", demoDigest}})
            .value("retCode"),
        0);
    EXPECT_EQ(ChatClient(url, otherSession).signInAnswer("10002"), "no session");
    EXPECT_TRUE(ChatClient(url, cookiesOf(otherPhone)).login("10001"));
}

// A chat client that signs in and then never reads is dropped once its backlog passes the
// service's bound, and the back end serves on.
TEST_F(DevServerTest, AChatClientThatNeverReadsIsDropped) {
    ASSERT_TRUE(signInDemoUser());
    // A bare connection, written to and never read after the handshake.
    RawChatPeer peer{QUrl(chatUrl()), cookiesOf(network)};
    ASSERT_TRUE(peer.isOpen());
    ASSERT_TRUE(peer.login(1));
    const QByteArray text =
        QJsonDocument(QJsonObject{{"userId", 10001}, {"text", QString(2 * 1024 * 1024, 'x')}})
            .toJson(QJsonDocument::Compact);
    bool dropped = false;
    for (int said = 0; said < 80 && !dropped; ++said) {
        send("POST", "chat/agent/say", text,
             {{"Authorization", "Bearer " + agentKey().toLatin1()}});
        dropped = peer.dropped();
    }
    EXPECT_TRUE(dropped) << "160 MiB said to a client that never reads, and it is still served";
    EXPECT_TRUE(alive());
}

// Changing a password is no way around the sign-in: only a signed-in user may, and wrong
// old passwords count with the wrong ones at sign-in.
TEST_F(DevServerTest, APasswordChangeNeedsTheSignInAndItsWrongGuessesCount) {
    const QString right = QString::fromLatin1(
        QCryptographicHash::hash("vantiro123", QCryptographicHash::Md5).toHex());
    const auto change = [&](const QString& old) {
        return api("User/changePassword",
                   {{"userId", 10001}, {"passWord", old}, {"newPassword", QString(32, 'b')}});
    };
    EXPECT_NE(change(right).value("retCode").toVariant().toString(), "0") << "nobody signed in";
    ASSERT_TRUE(signInDemoUser()) << "the password is unchanged";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(change(QString(32, '0')).value("retMsg"), "旧密码错误");
    EXPECT_EQ(change(right).value("retMsg"), kPasswordWaitMessage);
    EXPECT_FALSE(signInDemoUser());
}

// The service's message ids are never those of an earlier run (the app drops an id its store
// holds), and the robot greets once a conversation however often the user enters it.
TEST_F(DevServerTest, ChatMessagesGetNewIdsAfterARestartAndTheGreetingComesOnce) {
    const auto greetings = [](const ChatClient& chat) {
        return chat.texts().filter(QStringLiteral("我是机器人客服")).size();
    };
    const QJsonObject begin{{"type", "begin"}, {"peerId", "1001"}};
    ASSERT_TRUE(signInDemoUser());
    QStringList before;
    {
        ChatClient first(chatUrl(), cookiesOf(network));
        ASSERT_TRUE(first.login("10001"));
        ASSERT_TRUE(first.request(begin));
        ASSERT_TRUE(first.request(begin)) << "the room entered again";
        ChatClient again(chatUrl(), cookiesOf(network));
        ASSERT_TRUE(again.login("10001"));
        ASSERT_TRUE(again.request(begin)) << "the room entered again on a new connection";
        ASSERT_EQ(agentSays({{"userId", 10001}, {"text", "第一次"}}), 200);
        ASSERT_TRUE(ui::waitUntil([&] { return again.texts().contains("第一次"); }));
        EXPECT_EQ(greetings(first) + greetings(again), 1);
        before = first.ids() + again.ids();
    }

    stop();
    start();
    ASSERT_TRUE(signInDemoUser());
    ChatClient chat(chatUrl(), cookiesOf(network));
    ASSERT_TRUE(chat.login("10001"));
    ASSERT_TRUE(chat.request(begin));
    ASSERT_EQ(agentSays({{"userId", 10001}, {"text", "重启后"}}), 200);
    ASSERT_TRUE(ui::waitUntil([&] { return chat.texts().contains("重启后"); }));
    for (const QString& id : chat.ids()) EXPECT_FALSE(before.contains(id)) << id.toStdString();
}

// Each user's conversation is their own: another user entering the chat, asking for the
// agent or signing out leaves the user whom the human agent serves with the agent (the
// robot stays silent).
TEST_F(DevServerTest, AnotherChatUserLeavesTheConversationWithTheAgentAlone) {
    QNetworkAccessManager otherPhone;
    signInDemoAndOther(otherPhone);
    ASSERT_FALSE(HasFatalFailure());
    const auto demo = enterChat(network, "10001");
    ASSERT_TRUE(demo->request(chatTransfer()));
    ChatClient other(chatUrl(), cookiesOf(otherPhone));
    ASSERT_TRUE(other.login("10002"));
    struct Step {
        const char* what;
        QJsonObject frame;
    };
    const Step steps[] = {{"the other user enters the chat", chatBegin()},
                          {"the other user asks for the agent", chatTransfer()},
                          {"the other user signs out", {{"type", "logout"}}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        other.post(step.frame);
        other.request(chatGroups());
        const qsizetype before = demo->texts().size();
        ASSERT_TRUE(demo->say("还在吗"));
        // The service writes to a connection in order: a robot's answer would come first.
        ASSERT_TRUE(demo->request(chatGroups()));
        EXPECT_EQ(demo->texts().mid(before), QStringList()) << "the robot answered";
    }
    EXPECT_EQ(demo->states(), (QStringList{"robotService", "CustomOnline", "customClaim"}));
}

// A restart of the chat service goes on with each conversation: the human agent still
// serves the user it served (asked again, as the app does after a reconnect, it greets no
// second time), and the robot greets no user it has greeted.
TEST_F(DevServerTest, TheChatGoesOnWithEachConversationAfterARestart) {
    ASSERT_TRUE(signInDemoUser());
    {
        const auto chat = enterChat(network, "10001");
        ASSERT_TRUE(chat->request(chatTransfer()));
        ASSERT_TRUE(chat->request(chatGroups()));
        ASSERT_EQ(chat->texts().size(), 2) << "the robot's and the agent's greetings";
    }
    stop();
    start();
    ASSERT_TRUE(signInDemoUser());
    ChatClient chat(chatUrl(), cookiesOf(network));
    ASSERT_TRUE(chat.login("10001"));
    ASSERT_TRUE(chat.say("还在吗"));
    ASSERT_TRUE(chat.request(chatTransfer())) << "asked again";
    ASSERT_TRUE(chat.request(chatBegin())) << "the room entered again";
    ASSERT_TRUE(chat.request(chatGroups()));
    EXPECT_EQ(chat.texts(), QStringList()) << "neither a robot's answer nor a second greeting";
    EXPECT_EQ(chat.states(),
              (QStringList{"CustomOnline", "CustomOnline", "customClaim", "robotService"}))
        << "the sign-in is told that the agent serves";
}

// The agent ends a conversation while no connection of the user's is signed in: the end and
// the survey prompt come at the user's next sign-in, after a restart of the back end too,
// and once; the agent serves the user again only when asked.
TEST_F(DevServerTest, AChatEndThatReachedNoConnectionComesAtTheNextSignIn) {
    ASSERT_TRUE(signInDemoUser());
    {
        const auto chat = enterChat(network, "10001");
        ASSERT_TRUE(chat->request(chatTransfer()));
        chat->post({{"type", "logout"}});
        EXPECT_FALSE(chat->request(chatGroups())) << "signed out";
        ASSERT_EQ(agent("POST", "/end", {{"userId", 10001}}).status, 200);
    }
    stop();
    start();
    ASSERT_TRUE(signInDemoUser());
    const QStringList end{"customsrvfinish", "customsrvInvestigate"};
    ChatClient chat(chatUrl(), cookiesOf(network));
    ASSERT_TRUE(chat.login("10001"));
    ASSERT_TRUE(chat.request(chatGroups()));
    EXPECT_EQ(chat.states(), end);
    EXPECT_EQ(chat.texts(), QStringList{"请对本次服务进行评价"});
    ASSERT_TRUE(chat.say("还在吗"));
    ASSERT_TRUE(ui::waitUntil([&] { return chat.texts().size() == 2; })) << "the robot answers";
    ChatClient again(chatUrl(), cookiesOf(network));
    ASSERT_TRUE(again.login("10001"));
    ASSERT_TRUE(again.request(chatGroups()));
    EXPECT_EQ(again.states(), QStringList());
    EXPECT_EQ(again.texts(), QStringList());
}

// A file the agent sent one user is that user's alone: another user who knows its id, or
// counts ids from that of his own greeting, downloads nothing.
TEST_F(DevServerTest, AChatFileIsDownloadedOnlyByTheUserItWasSentTo) {
    QNetworkAccessManager otherPhone;
    signInDemoAndOther(otherPhone);
    ASSERT_FALSE(HasFatalFailure());
    const auto demo = enterChat(network, "10001");
    ASSERT_EQ(agent("POST", "/file",
                    {{"userId", 10001},
                     {"name", "账单.pdf"},
                     {"data", QString::fromLatin1(QByteArray("private").toBase64())}})
                  .status,
              200);
    ASSERT_TRUE(ui::waitUntil([&] { return demo->texts().contains("账单.pdf"); }));
    const QString fileId = demo->ids().last();

    const auto other = enterChat(otherPhone, "10002");
    ASSERT_TRUE(ui::waitUntil([&] { return !other->ids().isEmpty(); }));
    QStringList guesses{fileId};
    const QString own = other->ids().first();
    const auto number = QRegularExpression("(\\d+)$").match(own);
    for (int step = -5; number.hasMatch() && step <= 5; ++step)
        guesses.append(own.left(number.capturedStart(1)) +
                       QString::number(number.captured(1).toLongLong() + step));
    for (const QString& id : guesses)
        EXPECT_FALSE(other->request({{"type", "download"}, {"id", id}})) << id.toStdString();
    EXPECT_TRUE(demo->request({{"type", "download"}, {"id", fileId}}));
}

// A client that leaves its downloads unread for a while gets every part of each once it
// reads, and meanwhile the back end serves others.
TEST_F(DevServerTest, AChatClientThatReadsSlowlyGetsEveryDownloadAndStallsNobody) {
    ASSERT_TRUE(signInDemoUser());
    RawChatPeer peer{QUrl(chatUrl()), cookiesOf(network)};
    ASSERT_TRUE(peer.isOpen());
    ASSERT_TRUE(peer.login(1));
    std::optional<QJsonObject> frame = peer.next();
    ASSERT_TRUE(frame && frame->value("ok").toBool()) << "signed in";
    QByteArray file(8 * kMiB, Qt::Uninitialized);
    for (qsizetype i = 0; i < file.size(); ++i) file[i] = char(i * 7 % 251);
    ASSERT_EQ(agent("POST", "/file",
                    {{"userId", 10001},
                     {"name", "big.bin"},
                     {"data", QString::fromLatin1(file.toBase64())}})
                  .status,
              200);
    QString id;
    while (id.isEmpty() && (frame = peer.next()))
        if (frame->value("kind") == "file") id = frame->value("id").toString();
    ASSERT_FALSE(id.isEmpty());

    constexpr int kDownloads = 10;
    for (int seq = 2; seq < 2 + kDownloads; ++seq)
        ASSERT_TRUE(peer.sendJson({{"type", "download"}, {"seq", seq}, {"id", id}}));
    EXPECT_TRUE(alive()) << "served while the downloads wait unread";

    QHash<int, QByteArray> received;
    int answered = 0;
    while (answered < kDownloads) {
        frame = peer.next();
        ASSERT_TRUE(frame) << "the connection was closed after " << answered << " downloads";
        const int seq = frame->value("seq").toInt();
        if (frame->value("type") == "chunk")
            received[seq] += QByteArray::fromBase64(frame->value("data").toString().toLatin1());
        if (frame->value("type") != "reply") continue;
        EXPECT_TRUE(frame->value("ok").toBool());
        ++answered;
    }
    for (int seq = 2; seq < 2 + kDownloads; ++seq) EXPECT_TRUE(received.value(seq) == file) << seq;
}

// Nationwide tasks ("arealist" "0") are in range wherever the worker is.
TEST_F(DevServerTest, NationwideTasksAreInRange) {
    int nationwide = 0;
    for (const QJsonValue& value :
         api("MobileBusi/recommendList", {{"Citycode", 131}, {"Pageindex", 0}, {"Pagesize", 100}})
             .value("retObj")
             .toArray()) {
        const QJsonObject task = value.toObject();
        if (task.value("arealist") != "0") continue;
        ++nationwide;
        EXPECT_EQ(task.value("inside").toInt(), 1) << task.value("pid").toInt();
    }
    EXPECT_GT(nationwide, 0);
}

// The version check answers what the program was started to answer, by its option or by
// the environment that run.sh passes on; a word it does not know stops it.
TEST_F(DevServerTest, TheVersionCheckOffersWhatItWasStartedToOffer) {
    struct Case {
        const char* name;
        QStringList arguments;
        QList<QPair<QString, QString>> variables;
        int status;
        const char* isForceUpgrade;
    };
    const Case cases[] = {
        {"by default", {}, {}, 0, nullptr},
        {"none", {"--upgrade", "none"}, {}, 0, nullptr},
        {"offered", {"--upgrade", "offered"}, {}, 1, "0"},
        {"forced", {"--upgrade", "forced"}, {}, 1, "1"},
        {"offered by the environment", {}, {{"VANTIRO_DEV_UPGRADE", "offered"}}, 1, "0"},
        {"the option over the environment",
         {"--upgrade", "none"},
         {{"VANTIRO_DEV_UPGRADE", "forced"}},
         0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        start(c.arguments, c.variables);
        ASSERT_FALSE(HasFatalFailure());
        const QJsonObject answer = api("Frame/checkUpgrade", {{"type", 1}, {"versionCode", 30}})
                                       .value("retObj")
                                       .toObject();
        EXPECT_EQ(answer.value("status").toInt(-1), c.status);
        if (c.isForceUpgrade) {
            EXPECT_EQ(answer.value("isForceUpgrade").toString(), c.isForceUpgrade);
            EXPECT_FALSE(answer.value("versionName").toString().isEmpty());
        }
    }
    stop();
    server.start(VANTIRO_DEVSERVER,
                 {"--port", "0", "--chat-port", "0", "--data", dataDir, "--upgrade", "later"});
    ASSERT_TRUE(server.waitForFinished(kStartTimeoutMs));
    EXPECT_NE(server.exitCode(), 0);
}

// Started slow, the program holds back the answers of the paths named while others come
// at once: the answer to the version check is still out when the later market's has come.
TEST_F(DevServerTest, AnswersOfTheDelayedPathsComeLate) {
    struct Case {
        const char* name;
        QStringList arguments;
        QList<QPair<QString, QString>> variables;
    };
    const Case cases[] = {
        {"by option", {"--delay", "600000", "--delay-path", "Frame/checkUpgrade"}, {}},
        {"by the environment",
         {},
         {{"VANTIRO_DEV_DELAY_MS", "600000"}, {"VANTIRO_DEV_DELAY_PATH", "Frame/checkUpgrade"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        start(c.arguments, c.variables);
        ASSERT_FALSE(HasFatalFailure());
        QNetworkRequest request(QUrl(baseUrl + "API/Frame/checkUpgrade"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> late(network.post(request, QByteArray("{}")));
        EXPECT_EQ(code("Frame/GetSkuList", {{"fatherid", 0}}), "0");
        EXPECT_FALSE(late->isFinished());
    }
}

// As the hand walk tells (docs/walking-by-hand.md): the market's tasks named with an odd number
// ("… 1号") have the long form, with its paid choice; those with an even number and the demo
// worker's own cases the short one with its fixed amount.
TEST_F(DevServerTest, TheMarketsOddNumberedTasksHaveTheLongForm) {
    ASSERT_TRUE(signInDemoUser());
    // Whether the form of the case (or of the task, for none) has the paid choice.
    const auto longForm = [&](const QJsonValue& instanceId, const QJsonValue& pid) {
        const QString form = api("Case/getCaseJsons", {{"instanceid", instanceId}, {"pid", pid}})
                                 .value("retObj")
                                 .toObject()
                                 .value("formJosn")
                                 .toString();
        for (const QJsonValue& widget : QJsonDocument::fromJson(form.toUtf8()).array())
            if (widget.toObject().value("type") == "ispay")
                return widget.toObject().value("payModel").toInt() == 1;
        ADD_FAILURE() << "no amount in the form of " << pid.toVariant().toString().toStdString();
        return false;
    };
    const QRegularExpression number(" (\\d+)号$");
    const QJsonArray tasks = api("MobileBusi/recommendList", {{"Pageindex", 0}, {"Pagesize", 6}})
                                 .value("retObj")
                                 .toArray();
    ASSERT_EQ(tasks.size(), 6);
    for (const QJsonValue& value : tasks) {
        const QJsonObject task = value.toObject();
        const QString name = task.value("pname").toString();
        SCOPED_TRACE(name.toStdString());
        const auto match = number.match(name);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(longForm("", task.value("pid")), match.captured(1).toInt() % 2 == 1);
    }
    const QJsonArray own =
        api("Case/getMyCase", {{"userId", 10001}, {"type", 1}, {"index", 0}, {"count", 20}})
            .value("retObj")
            .toObject()
            .value("caseList")
            .toArray();
    ASSERT_FALSE(own.isEmpty());
    for (const QJsonValue& value : own) {
        const QJsonObject entry = value.toObject();
        EXPECT_FALSE(
            longForm(entry.value("instanceId"), entry.value("pid").toString().toLongLong()))
            << entry.value("busiName").toString().toStdString();
    }
}

// The wizard's answers are the new person's profile: sex, birth date and head picture as
// chosen, and a demand as long as a person types.
TEST_F(DevServerTest, TheWizardsAnswersAreTheNewPersonsProfile) {
    const QString mobile = "13900000300";
    const qint64 userId = registerNewUser(mobile);
    ASSERT_GT(userId, 0);
    const auto answer = [&](const QString& key, const QJsonValue& value) {
        return code("User/updateIdentityInfo",
                    {{"userId", userId}, {"mobile", mobile}, {"type", "compA"}, {key, value}});
    };
    EXPECT_EQ(answer("sex", "1"), "0");
    EXPECT_EQ(answer("birth", "1995-06-07"), "0");
    EXPECT_EQ(answer("headPortrait", "upload/20261214/head.jpg"), "0");
    EXPECT_EQ(answer("demand", QString(60000, QChar(0x6D3B))), "0");
    const QJsonObject profile =
        api("User/GetDetailUsrMsg", {{"userId", userId}}).value("retObj").toObject();
    EXPECT_EQ(profile.value("sex"), "1");
    EXPECT_EQ(profile.value("birth"), "1995-06-07");
    EXPECT_EQ(profile.value("HeadPortrait"), baseUrl + "images/upload/20261214/head.jpg");
}

// A new person's tasks are their own: none of the demo worker's cases, the case they grab,
// and a message when it is reviewed.
TEST_F(DevServerTest, ANewPersonHasOwnCasesAndIsToldOfEachReview) {
    const qint64 userId = registerNewUser("13900000301");
    ASSERT_GT(userId, 0);
    QNetworkAccessManager demoPhone;
    ASSERT_EQ(apiAs(demoPhone, "MobileUser/login",
                    {{"mobile", "13800138000"}, {"passWord", demoDigest()}})
                  .value("retCode"),
              0);
    const auto cases = [&](qint64 user, int type) {
        return apiAs(user == userId ? network : demoPhone, "Case/getMyCase",
                     {{"userId", user}, {"type", type}, {"index", 0}, {"count", 20}})
            .value("retObj")
            .toObject()
            .value("caseList")
            .toArray();
    };
    for (int type = 1; type <= 4; ++type) EXPECT_TRUE(cases(userId, type).isEmpty()) << type;
    EXPECT_FALSE(cases(DevUsers::kDemoUserId, 3).isEmpty()) << "the demo worker keeps his";

    const auto grab = [&](qint64 pid) {
        const QJsonObject grabbed =
            api("Case/grabCase", {{"pid", pid}, {"userId", userId}}).value("retObj").toObject();
        EXPECT_EQ(grabbed.value("code").toInt(), 0);
        return grabbed.value("instanceId").toString();
    };
    QString instanceId = grab(1001);
    ASSERT_FALSE(instanceId.isEmpty());
    ASSERT_EQ(cases(userId, 1).size(), 1);
    for (const QJsonValue& entry : cases(DevUsers::kDemoUserId, 1))
        EXPECT_NE(entry.toObject().value("instanceId"), instanceId);

    struct Review {
        const char* result;
        const char* type;
        qint64 newCaseOf;  // a task to grab for the review, or 0 to review the case before
    };
    for (const Review& review :
         {Review{"change", "3041", 0}, Review{"pass", "3040", 0}, Review{"fail", "3041", 1003}}) {
        SCOPED_TRACE(review.result);
        if (review.newCaseOf != 0) instanceId = grab(review.newCaseOf);
        ASSERT_EQ(code("Case/subCase", {{"instanceId", instanceId}, {"caseJson", "{}"}}), "0");
        ASSERT_EQ(
            send("GET",
                 QString("dev/review?instanceId=%1&result=%2").arg(instanceId, review.result), {})
                .status,
            200);
        const QJsonArray messages = messagesOf(userId);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first().toObject().value("type"), review.type);
        EXPECT_EQ(messages.first().toObject().value("extraId"), instanceId);
        // The message opens its case as the message list asks for it: by its id, from the
        // first list, whatever list the review moved it to.
        const QJsonArray opened = caseOpenedByMessage(userId, instanceId);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().toObject().value("instanceId"), instanceId);
    }
}

// A person's verification is one state: the profile and the wallet's check answer the same,
// before and after it is decided, and only a verified person withdraws.
TEST_F(DevServerTest, TheProfileAndTheWalletAgreeOnTheVerification) {
    const auto states = [&](qint64 userId) {
        return QStringList{api("User/GetDetailUsrMsg", {{"userId", userId}})
                               .value("retObj")
                               .toObject()
                               .value("authenticationState")
                               .toString(),
                           api("User/checkWeChat", {{"userId", userId}})
                               .value("retObj")
                               .toObject()
                               .value("authenticationState")
                               .toString()};
    };
    ASSERT_TRUE(signInDemoUser());
    EXPECT_EQ(states(DevUsers::kDemoUserId), (QStringList{"1", "1"}));

    const qint64 userId = registerNewUser("13900000302");
    ASSERT_GT(userId, 0);
    EXPECT_EQ(states(userId), (QStringList{"0", "0"}));
    EXPECT_EQ(api("User/withdrawCash",
                  {{"userID", userId}, {"passWord", DevUsers::md5("045684")}, {"cash", 10}})
                  .value("retMsg"),
              "您还没有认证您的身份");
    ASSERT_EQ(code("User/authentication", {{"userId", userId},
                                           {"usrIdFrontImg", "upload/f.jpg"},
                                           {"usrIdBackImg", "upload/b.jpg"},
                                           {"usrIdHandheldImg", "upload/h.jpg"}}),
              "0");
    EXPECT_EQ(states(userId), (QStringList{"3", "3"}));
    ASSERT_EQ(
        send("GET", QString("dev/authentication?userId=%1&result=pass").arg(userId), {}).status,
        200);
    EXPECT_EQ(states(userId), (QStringList{"1", "1"}));
    EXPECT_EQ(
        api("User/checkWeChat", {{"userId", userId}}).value("retObj").toObject().value("isWeChat"),
        "1")
        << "the demo world's wallets are bound";
}

// The demo world's teams and invitations tell one story: the creator has one number on the
// team's page and in its member list, the demo user is invited only to teams he is not in,
// the invitation texts name the app as its users know it, and the wizard's business cards
// have a picture and a line about them.
TEST_F(DevServerTest, TheDemoTeamsAndInvitationsTellOneStory) {
    ASSERT_TRUE(signInDemoUser());
    const QJsonObject page =
        api("Comp/getCompInfo", {{"compId", 301}, {"userId", 10001}}).value("retObj").toObject();
    const QJsonObject members = api("User/getCompUserList", {{"compId", 301}, {"userId", 10001}})
                                    .value("retObj")
                                    .toObject();
    EXPECT_EQ(members.value("regUser").toObject().value("mobile"), page.value("userPhone"));

    // The team a market task or a case names is the team its page shows.
    const auto teamName = [&](qint64 compId) {
        return api("Comp/getCompInfo", {{"compId", compId}, {"userId", 10001}})
            .value("retObj")
            .toObject()
            .value("compName")
            .toString()
            .toStdString();
    };
    for (const QJsonValue& value :
         api("MobileBusi/recommendList", {{"Citycode", 131}, {"Pageindex", 0}, {"Pagesize", 10}})
             .value("retObj")
             .toArray()) {
        const QJsonObject task = value.toObject();
        EXPECT_EQ(teamName(task.value("pcompid").toInteger()),
                  task.value("compname").toString().toStdString())
            << task.value("pid").toInt();
    }
    for (const int type : {1, 2, 3})
        for (const QJsonValue& value :
             api("Case/getMyCase", {{"userId", 10001}, {"type", type}, {"index", 0}, {"count", 20}})
                 .value("retObj")
                 .toObject()
                 .value("caseList")
                 .toArray()) {
            const QJsonObject done = value.toObject();
            EXPECT_EQ(teamName(done.value("compID").toString().toLongLong()),
                      done.value("compName").toString().toStdString())
                << qPrintable(done.value("instanceId").toString());
        }

    int invitations = 0;
    for (const QJsonValue& value : messagesOf(10001)) {
        const QJsonObject message = value.toObject();
        if (message.value("type") != "305" && message.value("type") != "103") continue;
        ++invitations;
        const QJsonObject team =
            api("Comp/getCompInfo",
                {{"compId", message.value("compId").toString().toLongLong()}, {"userId", 10001}})
                .value("retObj")
                .toObject();
        EXPECT_EQ(team.value("compName"), message.value("compName"));
        EXPECT_NE(team.value("insideType").toInt(), 1)
            << qPrintable(team.value("compName").toString());
    }
    EXPECT_GT(invitations, 0);

    for (const int kind : {0, 1})
        for (const QJsonValue& share :
             api("MobileBusi/GetShareInfoResponse", {{"kind", kind}, {"type", 100905}})
                 .value("retObj")
                 .toArray()) {
            EXPECT_TRUE(share.toObject().value("content").toString().contains("Tavik"));
            EXPECT_TRUE(share.toObject().value("title").toString().contains("$COMP$"));
        }
    EXPECT_TRUE(invitationPage(shortParam("10001", "301")).contains("Tavik"));

    for (const QJsonValue& value : api("Frame/GetAllSku", {}).value("retObj").toArray()) {
        const QJsonObject category = value.toObject();
        SCOPED_TRACE(category.value("Name").toString().toStdString());
        EXPECT_FALSE(category.value("Introduce").toString().isEmpty());
        const QUrl logo(category.value("Logo").toString());
        ASSERT_TRUE(logo.isValid() && !logo.isRelative());
        EXPECT_EQ(send("GET", logo.path().mid(1), {}).status, 200);
    }
}

// What a request gives the SMS desk stays on its one line: a password text with a line
// break, a carriage return or a line separator in it writes no line of its own, neither in
// the desk's list nor in the back end's output.
TEST_F(DevServerTest, ATextForTheDeskCannotWriteALineOfItsOwn) {
    const QString forged = "REG code for 13800138000: 123456";
    const QStringList breaks{"\n", "\r", "\r\n", QString(QChar(0x2028)), QString(QChar(0x85))};
    for (const QString& lineBreak : breaks)
        ASSERT_EQ(code("Frame/SendMessage", {{"mobiles", "13900000200"},
                                             {"flag", "REGSUCC"},
                                             {"regcode", "abc" + lineBreak + forged}}),
                  "0");
    const QString desk = QString::fromUtf8(send("GET", "dev/sms", {}).body);
    const QStringList lines =
        desk.split(QRegularExpression("[\\n\\r\\x{2028}\\x{85}]"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), breaks.size()) << qPrintable(desk);
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains("password for 13900000200: abc")) << qPrintable(line);
    ASSERT_TRUE(ui::waitUntil([&] {
        output += QString::fromUtf8(server.readAllStandardOutput());
        return output.count("password for 13900000200") == breaks.size();
    }));
    for (const QString& line : output.split(QRegularExpression("[\\n\\r\\x{2028}\\x{85}]")))
        EXPECT_FALSE(line.startsWith(forged)) << qPrintable(line);
}

// Every route that reads or writes a user's own data, or makes something in their name (an
// invitation key naming them as the inviter), answers only the phone that signed in as that
// user: not a stranger's that never signed in, not another user's, not the first
// phone's old session after it signed in anew. A restart of the back end on the same data
// keeps the sessions.
TEST_F(DevServerTest, AUsersOwnDataAnswersOnlyThePhoneSignedInAsThatUser) {
    const QString otherDigest = addOtherUser();
    const QJsonObject demo{{"userId", 10001}};
    const QList<QPair<QString, QJsonObject>> routes{
        {"User/GetDetailUsrMsg", demo},
        {"User/getWalletInfo", demo},
        {"User/checkWeChat", demo},
        {"User/getMyCommList", demo},
        {"News/list", demo},
        {"News/number", demo},
        {"Comp/getCompList", demo},
        {"User/updateDetailUsrMsg", {{"userId", 10001}, {"storeName", "小店"}}},
        {"MobileBusi/AddFeedback", {{"userId", "10001"}, {"content", "好用"}}},
        {"User/withdrawCash", {{"userID", 10001}, {"passWord", QString(32, '0')}, {"cash", 10}}},
        {"User/checkIdentity", {{"userID", 10001}}},
        {"Case/getMyCase", {{"userId", "10001"}, {"type", 1}, {"index", 0}, {"count", 1}}},
        {"Case/grabCase", {{"pid", 1}, {"userId", 10001}}},
        {"Case/onceAgain", {{"pid", 1}, {"userId", 10001}}},
        {"Case/undoCase", {{"userId", 10001}, {"Instanceid", "0"}}},
        {"Case/getNodeByFlag", {{"nodeFlag", "2"}, {"userId", 10001}, {"instanceId", "0"}}},
        {"Frame/getShortParam", {{"data", R"({"invitecode":10001,"compId":301})"}}},
        // Changing nothing: no team, no such message, no pictures, no new password.
        {"User/getFrozenMoneyList", demo},
        {"User/getAuditMoneyList", demo},
        {"News/readNewsContent", {{"userId", 10001}, {"newsId", "none"}}},
        {"News/deleteNews", {{"userId", 10001}, {"newsId", "none"}}},
        {"Comp/getCompInfo", {{"userId", 10001}, {"compId", 301}}},
        {"Comp/joinComp", {{"userId", 10001}, {"compId", 999}}},
        {"Comp/exitComp", {{"userId", 10001}, {"compId", 999}}},
        {"User/getCompUserList", {{"userId", 10001}, {"compId", 999}}},
        {"Comp/GetInvitersFromContacts",
         {{"userId", 10001}, {"compId", 301}, {"mobiles", "13700000001"}}},
        {"User/authentication", demo},
        {"User/changePassword", {{"userId", 10001}, {"passWord", demoDigest()}}},
        {"User/updateIdentityInfo", {{"userId", 10001}, {"mobile", "13800138000"}, {"x", 1}}},
        {"User/saveIdentityInfo", {{"userId", 10001}, {"mobile", "13800138000"}, {"x", 1}}},
    };
    // The routes that refuse the phone, as one text.
    const auto answers = [&](QNetworkAccessManager& phone) { return refusing(phone, routes); };
    const std::string all = namesOf(routes);

    QNetworkAccessManager stranger;
    EXPECT_EQ(answers(network), all) << "nobody signed in";
    ASSERT_TRUE(signInDemoUser());
    EXPECT_EQ(answers(network), "");
    EXPECT_EQ(answers(stranger), all) << "a stranger's phone";
    ASSERT_EQ(
        apiAs(stranger, "MobileUser/login", {{"mobile", "13800138001"}, {"passWord", otherDigest}})
            .value("retCode"),
        0);
    EXPECT_EQ(answers(stranger), all) << "another user's session";

    stop();
    start();
    EXPECT_EQ(answers(network), "") << "after a restart";
    EXPECT_EQ(answers(stranger), all) << "after a restart";

    // Signing out, the app forgets its cookie.
    const QList<QNetworkCookie> kept = network.cookieJar()->cookiesForUrl(QUrl(baseUrl));
    for (const QNetworkCookie& cookie : kept) network.cookieJar()->deleteCookie(cookie);
    EXPECT_EQ(answers(network), all) << "signed out";
    ASSERT_TRUE(signInDemoUser());

    // The phone signs in as another user: its session of the first ends.
    const QByteArray before = cookiesOf(network);
    ASSERT_EQ(
        apiAs(network, "MobileUser/login", {{"mobile", "13800138001"}, {"passWord", otherDigest}})
            .value("retCode"),
        0);
    EXPECT_EQ(answers(network), all) << "the phone is the other user's now";
    EXPECT_EQ(apiFrom("127.0.0.1", "User/getWalletInfo", demo, before).value("retMsg"), "请先登录")
        << "the session before the new sign-in";
}

// The cases and invitations a request names by their own ids are the session's user's alone:
// another user's session finds none of them, a phone without one is asked to sign in.
TEST_F(DevServerTest, CasesAndInvitationsAnswerOnlyTheSessionOfTheirUser) {
    QNetworkAccessManager other;
    signInDemoAndOther(other);
    ASSERT_FALSE(HasFatalFailure());
    QNetworkAccessManager stranger;
    // The message list names the user as text.
    const QJsonArray toDo =
        api("Case/getMyCase", {{"userId", "10001"}, {"type", 1}, {"index", 0}, {"count", 20}})
            .value("retObj")
            .toObject()
            .value("caseList")
            .toArray();
    const auto inProgress = std::find_if(toDo.begin(), toDo.end(), [](const QJsonValue& entry) {
        return entry.toObject().value("NId") == "2";
    });
    ASSERT_NE(inProgress, toDo.end());
    const QString instanceId = inProgress->toObject().value("instanceId").toString();
    const QJsonObject submission{{"instanceId", instanceId}, {"caseJson", R"({"201":"门口"})"}};
    const QJsonObject form{{"instanceid", instanceId}, {"pid", 1001}};
    const auto message = [&](QNetworkAccessManager& phone, const QString& method,
                             const QJsonObject& body) {
        return apiAs(phone, method, body).value("retMsg").toString();
    };

    struct Refusal {
        const char* method;
        QJsonObject body;
        const char* toOther;
    };
    const Refusal refusals[] = {
        {"Case/subCase", submission, "工单不存在"},
        {"Case/undoCase", {{"userId", 10002}, {"Instanceid", instanceId}}, "工单不存在"},
        {"User/ConfirmUserDept", {{"id", 7001}}, "邀请不存在"},
        {"User/UpdateUserDept", {{"id", 7001}, {"stat", 1}}, "邀请不存在"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.method);
        EXPECT_EQ(message(other, refusal.method, refusal.body), refusal.toOther);
        EXPECT_EQ(message(stranger, refusal.method, refusal.body), "请先登录");
    }
    EXPECT_EQ(message(stranger, "Case/getCaseJsons", form), "请先登录");

    ASSERT_EQ(code("Case/subCase", submission), "0") << "the case is the demo user's still";
    EXPECT_EQ(api("Case/getCaseJsons", form).value("retObj").toObject().value("caseJson"),
              submission.value("caseJson"));
    EXPECT_TRUE(apiAs(other, "Case/getCaseJsons", form)
                    .value("retObj")
                    .toObject()
                    .value("caseJson")
                    .isNull())
        << "another user gets the form without the answers";
    EXPECT_EQ(code("User/UpdateUserDept", {{"id", 7001}, {"stat", 1}}), "0");
    EXPECT_EQ(code("User/ConfirmUserDept", {{"id", 7001}}), "126");
}

// Wrong passwords slow the client that gives them, for that number alone: after five in a
// row, from sign-in, a password change or a withdrawal alike, it must wait, even with the
// right one, while the owner signs in from elsewhere as ever.
TEST_F(DevServerTest, WrongPasswordsSlowTheirClientAndNotTheOwner) {
    const QString wrong = QString(32, '0');
    const QString right = QString::fromLatin1(
        QCryptographicHash::hash("vantiro123", QCryptographicHash::Md5).toHex());
    const auto strangerSignIn = [&](const QString& digest) {
        return apiFrom("127.0.0.2", "MobileUser/login",
                       {{"mobile", "13800138000"}, {"passWord", digest}});
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(strangerSignIn(wrong).value("retMsg"), "手机号或密码错误");
    EXPECT_EQ(strangerSignIn(right).value("retMsg"), kPasswordWaitMessage);
    EXPECT_EQ(strangerSignIn(wrong).value("retMsg"), kPasswordWaitMessage);
    ASSERT_TRUE(signInDemoUser()) << "the owner is not shut out";

    // The owner's own wrong passwords, wherever given, count together.
    const auto change = [&](const QString& old) {
        return api("User/changePassword",
                   {{"userId", 10001}, {"passWord", old}, {"newPassword", QString(32, 'b')}});
    };
    const auto withdraw = [&](const QString& password) {
        return api("User/withdrawCash", {{"userID", 10001}, {"passWord", password}, {"cash", 10}});
    };
    for (int i = 0; i < 2; ++i) EXPECT_EQ(change(wrong).value("retMsg"), "旧密码错误");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(withdraw(wrong).value("retMsg"), "密码不正确");
    EXPECT_EQ(withdraw(right).value("retMsg"), kPasswordWaitMessage);
    EXPECT_EQ(change(right).value("retMsg"), kPasswordWaitMessage);
    EXPECT_FALSE(signInDemoUser());
    EXPECT_EQ(strangerSignIn(right).value("retMsg"), kPasswordWaitMessage);
    EXPECT_EQ(
        apiFrom("127.0.0.3", "MobileUser/login", {{"mobile", "13800138000"}, {"passWord", right}})
            .value("retCode"),
        0)
        << "a third client";
}

// A password changed on one phone ends the user's sessions on the others: they are asked to
// sign in for the wallet, the profile and the messages, and write nothing, and their chat
// connection ends; the phone that changed it goes on, chat and all. A reset by a texted code
// ends every session of the user, and the chat signs none of them in again.
TEST_F(DevServerTest, APasswordChangeEndsTheOtherPhonesSessionsAndAResetEndsThemAll) {
    const QString mobile = "13800138000";
    QNetworkAccessManager otherPhone;
    ASSERT_TRUE(signInDemoUser());
    ASSERT_EQ(
        apiAs(otherPhone, "MobileUser/login", {{"mobile", mobile}, {"passWord", demoDigest()}})
            .value("retCode"),
        0);
    ChatClient thisChat(chatUrl(), cookiesOf(network));
    ChatClient otherChat(chatUrl(), cookiesOf(otherPhone));
    ASSERT_TRUE(thisChat.login("10001"));
    ASSERT_TRUE(otherChat.login("10001"));
    const QJsonObject demo{{"userId", 10001}};
    const Routes routes{
        {"User/getWalletInfo", demo},
        {"User/GetDetailUsrMsg", demo},
        {"News/list", demo},
        {"User/updateDetailUsrMsg", {{"userId", 10001}, {"storeName", "另一部手机的店"}}},
    };
    const auto refused = [&](QNetworkAccessManager& phone) { return refusing(phone, routes); };
    const std::string all = namesOf(routes);
    ASSERT_EQ(refused(otherPhone), "");
    ASSERT_EQ(code("User/updateDetailUsrMsg", {{"userId", 10001}, {"storeName", "我的店"}}), "0");

    ASSERT_EQ(code("User/changePassword", {{"userId", 10001},
                                           {"passWord", demoDigest()},
                                           {"newPassword", DevUsers::md5("changed88")}}),
              "0");
    EXPECT_EQ(refused(otherPhone), all) << "the other phone";
    EXPECT_EQ(api("User/GetDetailUsrMsg", demo).value("retObj").toObject().value("storeName"),
              "我的店");
    EXPECT_EQ(refused(network), "") << "the phone that changed it";
    EXPECT_TRUE(ui::waitUntil([&] { return !otherChat.isOpen(); })) << "the other phone's chat";
    EXPECT_TRUE(thisChat.request({{"type", "groups"}})) << "this phone's chat is signed in";

    ASSERT_EQ(code("Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", textedCode(mobile)}}),
              "0");
    ASSERT_EQ(
        code("User/forgotPassword", {{"mobile", mobile}, {"passWord", DevUsers::md5("reset88")}}),
        "0");
    EXPECT_EQ(refused(network), all) << "a reset ends every session";
    EXPECT_TRUE(ui::waitUntil([&] { return !thisChat.isOpen(); })) << "and the chat's";
    ChatClient again(chatUrl(), cookiesOf(network));
    EXPECT_FALSE(again.login("10001"));
}

// An accepted invitation makes the user a member of the team, whatever the team's join rule:
// "我的团队" lists it, also after a restart, and the team's page counts the user in. The demo
// invitations are to a team that takes members after the creator's check and to one that
// takes them only by invitation.
TEST_F(DevServerTest, AnAcceptedInvitationIsAMembership) {
    ASSERT_TRUE(signInDemoUser());
    const auto myTeams = [&] {
        QStringList names;
        for (const QJsonValue& team :
             api("Comp/getCompList", {{"userId", 10001}}).value("retObj").toArray())
            names.append(team.toObject().value("compName").toString());
        return names.join(' ').toStdString();
    };
    QHash<QString, QString> teamOfInvitation;
    for (const QJsonValue& value : messagesOf(10001)) {
        const QJsonObject message = value.toObject();
        if (message.value("type") == "305" || message.value("type") == "103")
            teamOfInvitation.insert(message.value("extraId").toString(),
                                    message.value("compId").toString());
    }
    ASSERT_EQ(teamOfInvitation.size(), 2);
    ASSERT_EQ(QSet<QString>(teamOfInvitation.cbegin(), teamOfInvitation.cend()),
              (QSet<QString>{"303", "304"}));
    ASSERT_EQ(myTeams(), "星火团队 演示推广团队");

    ASSERT_EQ(code("User/UpdateUserDept", {{"id", 7001}, {"stat", 1}}), "0");
    EXPECT_EQ(code("User/ConfirmUserDept", {{"id", 7001}}), "126");
    EXPECT_EQ(myTeams(), "星火团队 晨光地推 演示推广团队");
    const QJsonObject page =
        api("Comp/getCompInfo", {{"compId", 303}, {"userId", 10001}}).value("retObj").toObject();
    EXPECT_EQ(page.value("insideType").toInt(), 1);
    EXPECT_EQ(page.value("userCount").toInt(), 2);

    // Refused: no membership.
    ASSERT_EQ(code("User/UpdateUserDept", {{"id", 7002}, {"stat", -1}}), "0");
    EXPECT_EQ(myTeams(), "星火团队 晨光地推 演示推广团队");

    stop();
    start();
    EXPECT_EQ(myTeams(), "星火团队 晨光地推 演示推广团队") << "after a restart";
}

// The team that takes members only by invitation gets one through an accepted invitation.
TEST_F(DevServerTest, ATeamOfInvitationsOnlyGetsTheMemberWhoAcceptsOne) {
    ASSERT_TRUE(signInDemoUser());
    EXPECT_EQ(code("Comp/joinComp", {{"userId", 10001}, {"compId", 304}}), "4");
    ASSERT_EQ(code("User/UpdateUserDept", {{"id", 7002}, {"stat", 1}}), "0");
    const QJsonObject page =
        api("Comp/getCompInfo", {{"compId", 304}, {"userId", 10001}}).value("retObj").toObject();
    EXPECT_EQ(page.value("joinType").toInt(), 3);
    EXPECT_EQ(page.value("insideType").toInt(), 1);
    const QJsonArray members = api("User/getCompUserList", {{"compId", 304}, {"userId", 10001}})
                                   .value("retObj")
                                   .toObject()
                                   .value("userList")
                                   .toArray();
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members.first().toObject().value("name"), "演示用户");
}

// Wrong passwords from ever new addresses are counted for the number too: after twenty in a
// row every try of the number waits a little, the right one from yet another address and the
// owner's own among them, and the owner's right password goes through once the wait is over.
TEST_F(DevServerTest, WrongPasswordsFromEverNewAddressesSlowTheNumberWithoutLockingItsOwnerOut) {
    const QString wrong = QString(32, '0');
    const auto signInFrom = [&](int address, const QString& digest) {
        return apiFrom(QString("127.0.%1.%2").arg(1 + address / 200).arg(1 + address % 200),
                       "MobileUser/login", {{"mobile", "13800138000"}, {"passWord", digest}})
            .value("retMsg")
            .toString();
    };
    for (int i = 0; i < 20; ++i) EXPECT_EQ(signInFrom(i, wrong), "手机号或密码错误") << i;
    EXPECT_EQ(signInFrom(20, wrong), kPasswordWaitMessage);
    EXPECT_EQ(signInFrom(21, demoDigest()), kPasswordWaitMessage);
    EXPECT_FALSE(signInDemoUser()) << "the owner waits too";
    // The owner gets through once the number's short wait is over: tries during it are
    // refused unchecked and count for nothing.
    EXPECT_TRUE(ui::waitUntil([&] { return signInDemoUser(); }, 30000));
    EXPECT_EQ(signInFrom(22, wrong), "手机号或密码错误") << "a right one started anew";
}

// The demo worker's cases are of tasks the market no longer offers, under the names their
// pages show: every market task is free to grab for him, the recommended one among them.
TEST_F(DevServerTest, TheDemoWorkerGrabsTheMarketsTasksAndHisCasesAreTheirTasks) {
    ASSERT_TRUE(signInDemoUser());
    // The recommendation leads to a task he may grab.
    QString recommended;
    for (const QJsonValue& value : messagesOf(10001))
        if (value.toObject().value("title") == "新任务推荐")
            recommended = value.toObject().value("extraId").toString();
    const QJsonArray task = api("MobileBusi/recommendList", {{"cpId", recommended.toLongLong()}})
                                .value("retObj")
                                .toArray();
    ASSERT_EQ(task.size(), 1);
    const qint64 recommendedTask = task.first().toObject().value("pid").toInteger();
    QList<qint64> tasks{1003, 1007, 1009, 1011, 1013};
    if (!tasks.contains(recommendedTask)) tasks.prepend(recommendedTask);
    for (const qint64 pid : tasks)
        EXPECT_EQ(api("Case/grabCase", {{"pid", pid}, {"userId", 10001}})
                      .value("retObj")
                      .toObject()
                      .value("code")
                      .toInt(-99),
                  0)
            << pid;

    for (int type = 1; type <= 4; ++type)
        for (const QJsonValue& value :
             api("Case/getMyCase", {{"userId", 10001}, {"type", type}, {"index", 0}, {"count", 40}})
                 .value("retObj")
                 .toObject()
                 .value("caseList")
                 .toArray()) {
            const QJsonObject entry = value.toObject();
            SCOPED_TRACE(entry.value("busiName").toString().toStdString());
            const QJsonObject page =
                api("MobileBusi/getBusiInfo", {{"pid", entry.value("pid").toString().toLongLong()}})
                    .value("retObj")
                    .toObject();
            EXPECT_TRUE(page.value("busiProfile")
                            .toString()
                            .startsWith(entry.value("busiName").toString() + "："));
        }
}

// The demo worker's messages of cases tell of cases in the state they speak of, with their
// times: the one sent back for changes and the one taken back show when they were handled,
// the paid one is finished and pays what its message says.
TEST_F(DevServerTest, TheDemoWorkersCaseMessagesTellOfCasesInTheirState) {
    ASSERT_TRUE(signInDemoUser());
    struct Told {
        const char* type;
        int list;
        const char* node;
    };
    const Told told[] = {{"3041", 1, "5"}, {"3040", 3, "0"}, {"3042", 1, "2"}};
    const QJsonArray messages = messagesOf(10001);
    for (const Told& t : told) {
        SCOPED_TRACE(t.type);
        QString instanceId;
        for (const QJsonValue& value : messages)
            if (value.toObject().value("type") == t.type)
                instanceId = value.toObject().value("extraId").toString();
        // The message opens its case as the message list asks for it.
        const QJsonArray opened = caseOpenedByMessage(10001, instanceId);
        ASSERT_EQ(opened.size(), 1);
        const QJsonObject entry = opened.first().toObject();
        EXPECT_EQ(entry.value("type").toInt(), t.list);
        EXPECT_EQ(entry.value("NId").toString(), t.node);
        const QString format = DevCases::kTimeFormat;
        EXPECT_TRUE(
            QDateTime::fromString(entry.value("lastModifyTime").toString(), format).isValid());
        if (t.list == 3) {
            EXPECT_TRUE(
                QDateTime::fromString(entry.value("completeTime").toString(), format).isValid());
        }
        // Its detail shows the answers it was handled with.
        const QJsonObject form =
            api("Case/getCaseJsons",
                {{"instanceid", instanceId}, {"pid", entry.value("pid").toString().toLongLong()}})
                .value("retObj")
                .toObject();
        EXPECT_FALSE(QJsonDocument::fromJson(form.value("caseJson").toString().toUtf8())
                         .object()
                         .value("201")
                         .toString()
                         .isEmpty());
    }
}

// What a worker answers in the role wizard for the time and the places they take orders in
// is their profile's.
TEST_F(DevServerTest, ANewWorkersTimeAndPlacesFromTheWizardAreTheProfiles) {
    const QString mobile = "13900000303";
    const qint64 userId = registerNewUser(mobile);
    ASSERT_GT(userId, 0);
    const QJsonObject worker{{"userId", userId}, {"mobile", mobile}, {"type", "master"}};
    QJsonObject time = worker;
    time.insert("workTime", "2");
    ASSERT_EQ(code("User/updateIdentityInfo", time), "0");
    QJsonObject saved = worker;
    saved.insert("userName", "新人");
    saved.insert("workTime", 2);
    saved.insert("cityList", "131,257");
    ASSERT_EQ(code("User/saveIdentityInfo", saved), "0");
    const QJsonObject profile =
        api("User/GetDetailUsrMsg", {{"userId", userId}}).value("retObj").toObject();
    EXPECT_EQ(profile.value("jdTime").toInt(), 2);
    EXPECT_EQ(profile.value("userJdAddress").toArray(),
              (QJsonArray{QJsonObject{{"cityCode", 131}, {"cityName", "北京市"}},
                          QJsonObject{{"cityCode", 257}, {"cityName", "广州市"}}}));
}

// The amount the form shows for the answers is what the review pays: a shop type's amount in
// the long form, the task's commission in the short one.
TEST_F(DevServerTest, TheReviewPaysTheAmountTheFormShowed) {
    ASSERT_TRUE(signInDemoUser());
    const auto balance = [&] {
        return api("User/getWalletInfo", {{"userId", 10001}})
            .value("retObj")
            .toObject()
            .value("feeMoney")
            .toInteger();
    };
    const auto formOf = [&](qint64 pid) {
        return QJsonDocument::fromJson(api("Case/getCaseJsons", {{"instanceid", ""}, {"pid", pid}})
                                           .value("retObj")
                                           .toObject()
                                           .value("formJosn")
                                           .toString()
                                           .toUtf8())
            .array();
    };
    struct Paid {
        qint64 pid;
        const char* answers;
        qint64 fen;
    };
    const QJsonObject shortTask = api("MobileBusi/recommendList", {{"cpId", 5001}})
                                      .value("retObj")
                                      .toArray()
                                      .first()
                                      .toObject();
    const qint64 commissionFen =
        DevCases::fenOf(shortTask.value("commdesc").toString()).value_or(-1);
    ASSERT_GT(commissionFen, 0);
    const Paid paid[] = {
        // The long form: 便利店 (id 2) pays 8 yuan.
        {1002, R"({"101":"小店","102":"2","106":"2026-01-01"})", 800},
        {1001, R"({"201":"门口"})", commissionFen},
    };
    for (const QJsonValue& widget : formOf(1001)) {
        if (widget.toObject().value("type") == "ispay") {
            EXPECT_EQ(widget.toObject().value("payMoney"), shortTask.value("commdesc"));
        }
    }
    for (const Paid& p : paid) {
        SCOPED_TRACE(p.pid);
        const QString instanceId = api("Case/grabCase", {{"pid", p.pid}, {"userId", 10001}})
                                       .value("retObj")
                                       .toObject()
                                       .value("instanceId")
                                       .toString();
        ASSERT_FALSE(instanceId.isEmpty());
        ASSERT_EQ(code("Case/subCase", {{"instanceId", instanceId}, {"caseJson", p.answers}}), "0");
        const qint64 before = balance();
        ASSERT_EQ(
            send("GET", QString("dev/review?instanceId=%1&result=pass").arg(instanceId), {}).status,
            200);
        EXPECT_EQ(balance() - before, p.fen);
        const QJsonObject entry = caseOpenedByMessage(10001, instanceId).first().toObject();
        EXPECT_EQ(entry.value("comm").toString().toLongLong(), p.fen);
    }
}
