// The dev back end's routes in this process, each request sent as a client of an address
// with the cookies the back end handed it: what they keep, and whom wrong passwords hold up.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <memory>

#include "backend/BackendServer.h"
#include "devserver/DevDevices.h"
#include "devserver/DevRoutes.h"
#include "devserver/DevUsers.h"
#include "support/AppTest.h"
#include "support/DemoWorld.h"

namespace {
using DevUsers::kDemoMobile;

using RouteClient = demoWorld::Client;

// How long the routes' texted codes stay good.
constexpr qint64 kCodeLifetimeSeconds = 600;
}  // namespace

class DevServerRoutesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        dataDir = homePath() + "/devserver";
        QDir().mkpath(dataDir);
        startRoutes();
    }

    // The routes on a new server over the same data folder (a restart of the back end).
    void startRoutes() {
        server = std::make_unique<backend::Server>();
        DevContext context{*server, dataDir};
        context.codeLifetimeSeconds = kCodeLifetimeSeconds;
        context.now = [this] { return now; };
        installAllRoutes(context);
    }

    backend::Response send(RouteClient& client, const QString& path, const QJsonObject& body) {
        return client.send(*server, path, body);
    }

    QJsonObject api(RouteClient& client, const QString& method, const QJsonObject& body) {
        return client.api(*server, method, body);
    }

    // The demo user's phone, signed in (its session started as a sign-in starts it).
    RouteClient demoPhone() {
        const QByteArray session = demoWorld::sessionCookie(DevUsers::kDemoUserId);
        const qsizetype equals = session.indexOf('=');
        return RouteClient{"127.0.0.1", {{session.left(equals), session.mid(equals + 1)}}};
    }

    // The answer's code and message: "0 保存成功".
    static std::string outcome(const QJsonObject& answer) {
        return (answer.value("retCode").toVariant().toString() + ' ' +
                answer.value("retMsg").toString())
            .toStdString();
    }

    // The names of the files of the data folder that differ from `before` (or are new).
    std::string changedSince(const QMap<QString, QByteArray>& before) const {
        QStringList changed;
        const QMap<QString, QByteArray> now = dataFiles();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (before.value(it.key()) != it.value())
                changed.append(QFileInfo(it.key()).fileName());
        return changed.join(' ').toStdString();
    }

    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> dataFiles() const {
        QMap<QString, QByteArray> files;
        for (QDirIterator it(dataDir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
            files.insert(file.fileName(), file.readAll());
        }
        return files;
    }

    // Signs in to the number from the client: the answer's code and message.
    std::string signIn(RouteClient& client, const QString& mobile, const QString& password) {
        return outcome(api(client, "MobileUser/login",
                           {{"mobile", mobile}, {"passWord", DevUsers::md5(password)}}));
    }

    // The desk texts a code to the number, which `phone` then checks.
    void checkTextedCode(RouteClient& phone, const QString& mobile) {
        EXPECT_EQ(outcome(api(phone, "Frame/SendMessage", {{"mobiles", mobile}, {"flag", "REG"}})),
                  "0 ");
        const QString texted = QString::fromUtf8(send(phone, "/dev/sms", {}).body);
        QString code;
        for (const QRegularExpressionMatch& match :
             QRegularExpression(QString("REG code for %1: (\\d{6})").arg(mobile))
                 .globalMatch(texted))
            code = match.captured(1);
        EXPECT_EQ(
            outcome(api(phone, "Frame/CheckRegCode", {{"mobile", mobile}, {"regcode", code}})),
            "0 ");
    }

    // Registers the number with the code the desk texted; the new user's id.
    qint64 registerUser(const QString& mobile, const QString& password) {
        RouteClient phone{"127.0.0.9", {}};
        checkTextedCode(phone, mobile);
        return api(phone, "User/registerUser",
                   {{"mobile", mobile}, {"passWord", DevUsers::md5(password)}})
            .value("retObj")
            .toInteger();
    }

    QString dataDir;
    std::unique_ptr<backend::Server> server;
    // The routes' clock, in seconds since the epoch.
    qint64 now = QDateTime::currentSecsSinceEpoch();
};

// Every text a route keeps is bounded by its kind: one longer is refused with a text that
// says so and changes nothing, in the store or in what the routes answer; one at the bound is
// kept. A nickname of 8 Mi characters no longer reaches the users' store (read at every
// sign-in) nor the member lists of the user's teams.
TEST_F(DevServerRoutesTest, EveryTextARouteKeepsIsBounded) {
    RouteClient phone = demoPhone();
    const QJsonObject demo{{"userId", DevUsers::kDemoUserId}};
    const QJsonObject wizard{{"userId", DevUsers::kDemoUserId}, {"mobile", kDemoMobile}};
    const auto with = [](QJsonObject body, const QString& key, const QString& value) {
        body.insert(key, value);
        return body;
    };
    const QJsonObject pictures{{"userId", DevUsers::kDemoUserId},
                               {"usrIdBackImg", "upload/back.jpg"},
                               {"usrIdHandheldImg", "upload/hand.jpg"}};
    const QJsonObject feedback{{"userId", "10001"}};
    // A case of the demo worker that may be submitted.
    QString instanceId;
    for (const QJsonValue& entry :
         api(phone, "Case/getMyCase",
             {{"userId", "10001"}, {"type", 1}, {"index", 0}, {"count", 20}})
             .value("retObj")
             .toObject()
             .value("caseList")
             .toArray())
        if (entry.toObject().value("NId") == "2")
            instanceId = entry.toObject().value("instanceId").toString();
    ASSERT_FALSE(instanceId.isEmpty());
    const QJsonObject submission{{"instanceId", instanceId}, {"caseJson", "{}"}};
    // The demo world's files are all there (a first read writes them).
    ASSERT_EQ(api(phone, "User/GetDetailUsrMsg", demo).value("retCode"), 0);

    const struct Case {
        const char* method;
        QJsonObject body;
        const char* key;
        qsizetype longest;
        const char* refusal;
        QChar filler;
    } cases[] = {
        {"User/updateDetailUsrMsg", demo, "usrName", 30, "昵称不能超过30个字", QChar(0x540D)},
        {"User/updateDetailUsrMsg", demo, "authenticationName", 30, "真实姓名不能超过30个字",
         QChar(0x540D)},
        {"User/updateDetailUsrMsg", demo, "codeNbr", 18, "身份证号不能超过18个字", '1'},
        {"User/updateDetailUsrMsg", demo, "storeName", 50, "店铺名称不能超过50个字", QChar(0x5E97)},
        {"User/updateDetailUsrMsg", demo, "storeAddress", 200, "地址不能超过200个字",
         QChar(0x8DEF)},
        {"User/updateDetailUsrMsg", demo, "storeIndustry", 50, "店铺行业不能超过50个字",
         QChar(0x884C)},
        {"User/updateDetailUsrMsg", demo, "storePhoto", 8192, "店铺照片不能超过8192个字", 'p'},
        {"User/updateDetailUsrMsg", demo, "HeadPortrait", 1024, "图片地址不能超过1024个字", 'h'},
        {"User/authentication", pictures, "usrIdFrontImg", 1024, "图片地址不能超过1024个字", 'f'},
        {"MobileBusi/AddFeedback", feedback, "content", 65536, "内容不能超过65536个字",
         QChar(0x597D)},
        {"User/updateIdentityInfo", wizard, "userName", 30, "昵称不能超过30个字", QChar(0x540D)},
        {"User/updateIdentityInfo", wizard, "pdName", 30, "名称不能超过30个字", QChar(0x961F)},
        {"User/updateIdentityInfo", wizard, "position", 30, "职位不能超过30个字", QChar(0x804C)},
        {"User/updateIdentityInfo", wizard, "compHeadPortrait", 1024, "图片地址不能超过1024个字",
         'c'},
        {"User/updateIdentityInfo", wizard, "demand", 65536, "内容不能超过65536个字",
         QChar(0x6D3B)},
        {"Case/subCase", submission, "specialValue", 200, "唯一值不能超过200个字", 'u'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.key);
        const QMap<QString, QByteArray> before = dataFiles();
        const QString over(c.longest + 1, c.filler);
        EXPECT_EQ(outcome(api(phone, c.method, with(c.body, c.key, over))).substr(2), c.refusal);
        EXPECT_EQ(changedSince(before), "") << "nothing kept";
    }
    // The form's answers of the case, whole or refused whole.
    {
        const QMap<QString, QByteArray> before = dataFiles();
        const QString pad(256 * 1024, 'x');
        EXPECT_EQ(outcome(api(phone, "Case/subCase",
                              with(submission, "caseJson", R"({"201":")" + pad + R"("})"))),
                  "1 工单内容不能超过262144个字");
        EXPECT_EQ(changedSince(before), "");
    }

    // A nickname of 8 Mi characters: refused, and the name of a team the user joins then is
    // the one they had.
    const QString huge(8 * 1024 * 1024, QChar(0x540D));
    EXPECT_EQ(outcome(api(phone, "User/updateDetailUsrMsg", with(demo, "usrName", huge))),
              "2 昵称不能超过30个字");
    ASSERT_EQ(api(phone, "Comp/joinComp", {{"userId", DevUsers::kDemoUserId}, {"compId", 302}})
                  .value("retObj"),
              "1");
    QString joinedAs;
    for (const QJsonValue& member :
         api(phone, "User/getCompUserList", {{"compId", 302}, {"userId", DevUsers::kDemoUserId}})
             .value("retObj")
             .toObject()
             .value("userList")
             .toArray())
        if (member.toObject().value("userId").toInteger() == DevUsers::kDemoUserId)
            joinedAs = member.toObject().value("name").toString();
    EXPECT_EQ(joinedAs, "演示用户");
    for (const char* name : {"users.json", "teams.json"})
        EXPECT_LT(QFile(dataDir + '/' + name).size(), 64 * 1024) << name;

    // At the bound, each is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.key);
        const QString longest(c.longest, c.filler);
        EXPECT_EQ(api(phone, c.method, with(c.body, c.key, longest))
                      .value("retCode")
                      .toVariant()
                      .toString(),
                  "0");
    }
    const QJsonObject profile = api(phone, "User/GetDetailUsrMsg", demo).value("retObj").toObject();
    EXPECT_EQ(profile.value("usrName").toString(), QString(30, QChar(0x540D)));
    EXPECT_EQ(profile.value("storeAddress").toString(), QString(200, QChar(0x8DEF)));
}

// Strangers guessing a number's password from ever new addresses hold up every client that
// never signed in to it, but not a device its owner signed in from: that device, known by the
// cookie it was handed, gets in at once from wherever it comes, also after a restart of the
// back end, and is held up only by its own wrong passwords. A device of another number, or a
// cookie not handed out, is not the owner's. The wait answers the sign-in with its own code.
TEST_F(DevServerRoutesTest, StrangersGuessesHoldUpNoDeviceItsOwnerSignedInFrom) {
    // A number of this run alone: wrong passwords are counted for as long as the process lives.
    static int run = 0;
    const QString mobile = QString("139%1").arg(++run, 4, 10, QChar('0')) + "0550";
    ASSERT_GT(registerUser(mobile, "owner550"), 0);
    RouteClient owner{"127.0.0.1", {}};
    ASSERT_EQ(signIn(owner, mobile, "owner550"), "0 ");
    ASSERT_TRUE(owner.cookies.contains(DevDevices::kCookieName));
    const QByteArray device = owner.cookies.value(DevDevices::kCookieName);
    // A device of another number.
    ASSERT_GT(registerUser("13900000555", "other555"), 0);
    RouteClient otherDevice{"127.0.0.1", {}};
    ASSERT_EQ(signIn(otherDevice, "13900000555", "other555"), "0 ");
    ASSERT_TRUE(otherDevice.cookies.contains(DevDevices::kCookieName));

    for (int i = 0; i < 20; ++i) {
        RouteClient stranger{QByteArray("127.0.1.") + QByteArray::number(i + 1), {}};
        EXPECT_EQ(signIn(stranger, mobile, "guess" + QString::number(i)), "1 手机号或密码错误")
            << i;
    }
    const std::string wait = std::string("98 ") + kPasswordWaitMessage;
    RouteClient stranger{"127.0.2.1", {}};
    EXPECT_EQ(signIn(stranger, mobile, "owner550"), wait) << "a stranger with the password";
    RouteClient sameAddress{"127.0.0.1", {}};
    EXPECT_EQ(signIn(sameAddress, mobile, "owner550"), wait) << "the address is no device";
    RouteClient forged{"127.0.0.1",
                       {{DevDevices::kCookieName, device.left(33) + QByteArray(64, 'a')}}};
    EXPECT_EQ(signIn(forged, mobile, "owner550"), wait) << "a cookie not handed out";
    otherDevice.cookies.remove(DevSessions::kCookieName);
    EXPECT_EQ(signIn(otherDevice, mobile, "owner550"), wait) << "another number's device";

    for (int i = 0; i < 3; ++i) EXPECT_EQ(signIn(owner, mobile, "owner550"), "0 ") << i;
    EXPECT_EQ(owner.cookies.value(DevDevices::kCookieName), device) << "the same device";
    RouteClient moved{"127.0.3.1", {{DevDevices::kCookieName, device}}};
    EXPECT_EQ(signIn(moved, mobile, "owner550"), "0 ") << "from another network";
    startRoutes();
    EXPECT_EQ(signIn(owner, mobile, "owner550"), "0 ") << "after a restart";

    // The device's own wrong passwords hold it up, as a client's do.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(signIn(owner, mobile, "wrong" + QString::number(i)), "1 手机号或密码错误");
    EXPECT_EQ(signIn(owner, mobile, "owner550"), wait);
}

// A device stays known to each number that signed in on it, up to the newest eight: its
// cookie keeps the device and adds each number's signature, a few hundred bytes at most.
// Strangers' guesses hold it up only for a number signed in on it longer ago than that.
TEST_F(DevServerRoutesTest, ADeviceStaysKnownToTheNewestEightNumbersSignedInOnIt) {
    // Numbers of this run alone: wrong passwords are counted for as long as the process lives.
    static int run = 0;
    const QString prefix = QString("139%1").arg(++run, 4, 10, QChar('0')) + "070";
    QStringList numbers;
    for (int i = 0; i <= 8; ++i) {
        numbers.append(prefix + QString::number(i));
        ASSERT_GT(registerUser(numbers.last(), "pass70" + QString::number(i)), 0);
    }
    const auto passwordOf = [](const QString& mobile) { return "pass70" + mobile.right(1); };
    RouteClient phone{"127.0.0.1", {}};
    for (const QString& mobile : numbers)
        ASSERT_EQ(signIn(phone, mobile, passwordOf(mobile)), "0 ");
    EXPECT_LE(phone.cookies.value(DevDevices::kCookieName).size(), 32 + 8 * 65);

    for (const QString& mobile : {numbers.at(0), numbers.at(1)})
        for (int i = 0; i < 20; ++i) {
            RouteClient stranger{QByteArray("127.0.1.") + QByteArray::number(i + 1), {}};
            ASSERT_EQ(signIn(stranger, mobile, "guess" + QString::number(i)), "1 手机号或密码错误");
        }
    EXPECT_EQ(signIn(phone, numbers.at(1), passwordOf(numbers.at(1))), "0 ");
    EXPECT_EQ(signIn(phone, numbers.at(0), passwordOf(numbers.at(0))),
              std::string("98 ") + kPasswordWaitMessage)
        << "signed in on it before the newest eight";
}

// A checked code serves the client that checked it: the reset of a forgotten password or the
// registration of the number by anyone else, without the proof the check handed over or with
// one of another number's check, is refused as one without a checked code and changes nothing
// (the password, the sessions, the users); the checking client's own then goes through, once.
TEST_F(DevServerRoutesTest, ACheckedCodeServesOnlyTheClientThatCheckedItAndOnce) {
    const struct Road {
        const char* method;
        QString mobile;
        QString otherMobile;  // whose code a stranger checks
        std::string again;    // what the checking client is told when it tries a second time
    } roads[] = {
        {"User/forgotPassword", kDemoMobile, "13900000710", "1 请先获取并填写验证码"},
        {"User/registerUser", "13900000700", "13900000711", "1 该手机号已经注册"},
    };
    const std::string refused = "1 请先获取并填写验证码";
    // The users' store, made with the demo account on its first use.
    DevUsers::load(dataDir);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.method);
        const auto tryWith = [&](RouteClient& client, const QString& password) {
            return outcome(api(client, road.method,
                               {{"mobile", road.mobile}, {"passWord", DevUsers::md5(password)}}));
        };
        RouteClient signedIn = demoPhone();
        RouteClient owner{"127.0.0.9", {}};
        checkTextedCode(owner, road.mobile);
        RouteClient stranger{"127.0.0.8", {}};
        RouteClient otherNumbersChecker{"127.0.0.7", {}};
        checkTextedCode(otherNumbersChecker, road.otherMobile);
        for (RouteClient* client : {&stranger, &otherNumbersChecker}) {
            SCOPED_TRACE(client->address.toStdString());
            const QMap<QString, QByteArray> before = dataFiles();
            EXPECT_EQ(tryWith(*client, "stranger1"), refused);
            EXPECT_EQ(changedSince(before), "");
        }
        EXPECT_EQ(api(signedIn, "User/GetDetailUsrMsg", {{"userId", DevUsers::kDemoUserId}})
                      .value("retCode")
                      .toVariant()
                      .toString(),
                  "0")
            << "the demo user's session goes on";

        EXPECT_EQ(tryWith(owner, "owner88"), "0 ");
        EXPECT_EQ(tryWith(owner, "owner99"), road.again);
        RouteClient phone{"127.0.0.6", {}};
        EXPECT_EQ(signIn(phone, road.mobile, "owner88").substr(0, 2), "0 ");
    }
}

// The proof of a check lives as long as the code it checked, and not a second longer.
TEST_F(DevServerRoutesTest, TheProofOfACheckDiesWithTheCode) {
    const struct Case {
        const char* name;
        qint64 after;  // seconds from the code's sending to the reset
        std::string outcome;
    } cases[] = {
        {"in the code's last second", kCodeLifetimeSeconds - 1, "0 "},
        {"once the code has died", kCodeLifetimeSeconds, "1 请先获取并填写验证码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteClient owner{"127.0.0.9", {}};
        const qint64 sent = now;
        checkTextedCode(owner, kDemoMobile);
        now = sent + c.after;
        EXPECT_EQ(outcome(api(owner, "User/forgotPassword",
                              {{"mobile", kDemoMobile}, {"passWord", DevUsers::md5("owner88")}})),
                  c.outcome);
    }
}
