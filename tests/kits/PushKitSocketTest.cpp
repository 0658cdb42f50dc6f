#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QScopeGuard>

#include "kits/PushKit.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "support/AppTest.h"

namespace {
struct Received {
    QVariantMap userInfo;
    bool isRemote = false;
};

// A sender like tools/push-send: one connection, lines out, answers back.
class PushSender {
public:
    PushSender() { socket_.connectToServer(PushKit::notificationSocketPath()); }
    bool connected() { return socket_.waitForConnected(2000); }
    void send(const QByteArray& line) { socket_.write(line + "\n"); }
    // Waits for `count` answer lines and returns them.
    QList<QByteArray> answers(int count) {
        ui::waitUntil([&] {
            while (socket_.canReadLine()) lines_.append(socket_.readLine().trimmed());
            return lines_.size() >= count;
        });
        return lines_;
    }
    QLocalSocket& socket() { return socket_; }

private:
    QLocalSocket socket_;
    QList<QByteArray> lines_;
};

class RecordingAppDelegate : public ApplicationDelegate {
public:
    bool didFinishLaunching(const QVariantMap&) override { return true; }
    void didReceiveRemoteNotification(const QVariantMap& userInfo) override {
        received.append(userInfo);
    }
    Window* window() const override { return nullptr; }
    QList<QVariantMap> received;
};

class PushKitSocketTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        PushKitDelegate delegate;
        delegate.willPresentNotification = [this](const QVariantMap& u, bool remote) {
            presented.append({u, remote});
        };
        delegate.didReceiveNotificationResponse = [this](const QVariantMap& u, bool remote) {
            opened.append({u, remote});
        };
        PushKit::shared().registerForTypes(7, delegate);
        PushKit::shared().setup({}, "key", "AppStore", true);
    }
    QList<Received> presented;
    QList<Received> opened;
};

TEST_F(PushKitSocketTest, PresentsOrOpensWhatASenderSends) {
    PushSender sender;
    ASSERT_TRUE(sender.connected());
    sender.send(R"({"action":"present","userInfo":{"newsId":"12"}})");
    sender.send(R"({"userInfo":{"linkurl":"http://127.0.0.1/a.html"}})");
    sender.send(R"({"action":"open","userInfo":{"newsId":"13","extra":[1,2]}})");
    EXPECT_EQ(sender.answers(3), (QList<QByteArray>{"delivered", "delivered", "delivered"}));
    ASSERT_EQ(presented.size(), 2);
    EXPECT_EQ(presented[0].userInfo.value("newsId"), "12");
    EXPECT_TRUE(presented[0].isRemote);
    EXPECT_EQ(presented[1].userInfo.value("linkurl"), "http://127.0.0.1/a.html");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].userInfo.value("newsId"), "13");
}

TEST_F(PushKitSocketTest, IgnoresMalformedMessages) {
    PushSender sender;
    ASSERT_TRUE(sender.connected());
    const QList<QByteArray> malformed = {"garbage",
                                         "[]",
                                         "null",
                                         R"({})",
                                         R"({"userInfo":"newsId"})",
                                         R"({"userInfo":null})",
                                         R"({"action":"explode","userInfo":{}})",
                                         R"({"action":7,"userInfo":{}})"};
    for (const QByteArray& line : malformed) sender.send(line);
    EXPECT_EQ(sender.answers(malformed.size()), QList<QByteArray>(malformed.size(), "ignored"));
    EXPECT_TRUE(presented.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PushKitSocketTest, AnOverLongLineIsRefusedWholeUpToItsNewline) {
    const QByteArray hidden = R"({"action":"present","userInfo":{"newsId":"hidden"}})";
    const QByteArray next = R"({"action":"present","userInfo":{"newsId":"next"}})";
    struct Case {
        const char* name;
        QByteArray overLong;  // sent before "\n" + next + "\n"
        int pieceBytes;       // 0: in one write
    };
    const Case cases[] = {
        {"padding before a message", QByteArray(70 * 1024, ' ') + hidden, 0},
        {"padding before a message, in pieces", QByteArray(70 * 1024, ' ') + hidden, 1000},
        {"a message after a line of noise", QByteArray(300 * 1024, 'x'), 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presented.clear();
        PushSender sender;
        ASSERT_TRUE(sender.connected());
        const QByteArray bytes = c.overLong + "\n" + next + "\n";
        const int piece = c.pieceBytes > 0 ? c.pieceBytes : int(bytes.size());
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            sender.socket().write(bytes.mid(at, piece));
            sender.socket().flush();
            ui::processEvents();
        }
        EXPECT_EQ(sender.answers(2), (QList<QByteArray>{"ignored", "delivered"}));
        ASSERT_EQ(presented.size(), 1);
        EXPECT_EQ(presented[0].userInfo.value("newsId"), "next");
    }
}

// A sender that sends and sends but never reads a single answer: the answers kept for it stay
// bounded, because it is dropped once they pass the bound; the next sender is served as
// before. The socket holds some of the answers first, as many as the system lets it.
TEST_F(PushKitSocketTest, ASenderThatNeverReadsItsAnswersIsDropped) {
    const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(peer, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = PushKit::notificationSocketPath().toLocal8Bit();
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // The app hangs up on a dropped sender.
    const auto hungUp = [peer] {
        pollfd state{peer, POLLOUT, 0};
        return ::poll(&state, 1, 0) == 1 && (state.revents & (POLLHUP | POLLERR)) != 0;
    };
    // Each short line earns an answer four times its length.
    const QByteArray lines = QByteArray("x\n").repeated(4096);
    qint64 sent = 0;
    const bool dropped = ui::waitUntil(
        [&] {
            if (hungUp()) return true;
            const ssize_t written =
                ::send(peer, lines.constData(), size_t(lines.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (written > 0) sent += written;
            return false;
        },
        20000);
    ::close(peer);
    EXPECT_TRUE(dropped) << sent << " bytes sent and never dropped";

    PushSender next;
    ASSERT_TRUE(next.connected());
    next.send(R"({"action":"present","userInfo":{"newsId":"12"}})");
    EXPECT_EQ(next.answers(1), QList<QByteArray>{"delivered"});
}

TEST_F(PushKitSocketTest, OnlyTheOwnerMayConnect) {
    const QFileInfo socket(PushKit::notificationSocketPath());
    ASSERT_TRUE(socket.exists());
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(socket.permissions() & others, 0);
}

TEST_F(PushKitSocketTest, WithoutADelegateTheApplicationDelegateLands) {
    PushKit::resetForTesting();
    PushKit::shared().registerForTypes(7);
    PushKit::shared().setup({}, "key", "AppStore", true);
    RecordingAppDelegate appDelegate;
    Application::shared().setDelegate(&appDelegate);
    const auto noDelegate = qScopeGuard([] { Application::shared().setDelegate(nullptr); });
    PushSender sender;
    ASSERT_TRUE(sender.connected());
    sender.send(R"({"action":"open","userInfo":{"newsId":"5"}})");
    sender.answers(1);
    ASSERT_EQ(appDelegate.received.size(), 1);
    EXPECT_EQ(appDelegate.received[0].value("newsId"), "5");
}
}  // namespace
