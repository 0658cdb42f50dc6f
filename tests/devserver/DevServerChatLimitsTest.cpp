// The dev back end's customer-service chat at the machine's limits: the real program under
// a flood of idle connections at the chat's port (an open-file limit), and on a full disk (a
// file-size limit) that later has room again. A user's chat goes on as it was answered.
#include <sys/resource.h>

#include <QFile>
#include <QJsonDocument>
#include <QWebSocket>
#include <memory>
#include <vector>

#include "devserver/ChatClient.h"
#include "devserver/DevServerChild.h"

class DevServerChatLimitsTest : public DevServerChildTest {
protected:
    // The demo user in the chat room as the app's kit enters it, on the session of `network`.
    std::unique_ptr<ChatClient> demoInRoom() {
        auto chat = std::make_unique<ChatClient>(chatUrl, cookiesOf(network));
        EXPECT_TRUE(chat->login(QString::number(kDemoUser)));
        EXPECT_TRUE(chat->request(chatBegin()));
        return chat;
    }

    // After a restart the human agent still serves the demo user: a text gets no robot's
    // answer, and asking for the agent again no second greeting.
    void agentStillServesDemo() {
        ChatClient chat(chatUrl, cookiesOf(network));
        ASSERT_TRUE(chat.login(QString::number(kDemoUser)));
        EXPECT_TRUE(chat.say("还在吗"));
        EXPECT_TRUE(chat.request(chatTransfer()));
        EXPECT_TRUE(chat.request(chatGroups()));
        EXPECT_EQ(chat.texts(), QStringList()) << "the conversation began anew";
    }
};

// Idle connections, three times as many as the back end has descriptors, open the chat and
// say nothing: the chat takes a signed-in user all the same, who is handed to the human
// agent, and the back end keeps that (the file is written) and answers its API; after a
// restart the conversation goes on.
TEST_F(DevServerChatLimitsTest, AFloodOfIdleChatConnectionsLeavesTheChatServingAUser) {
    constexpr rlim_t kOpenFiles = 128;
    constexpr int kFlood = 3 * int(kOpenFiles);
    start({.openFiles = kOpenFiles});
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    ASSERT_FALSE(chatUrl.isEmpty()) << qPrintable(output);
    {
        // Whether each one was opened or closed yet, and how many were closed (they outlive
        // the connections, which tell of their close as they go).
        std::vector<bool> settled(kFlood, false);
        int settledCount = 0;
        int closed = 0;
        std::vector<std::unique_ptr<QWebSocket>> flood;
        for (int i = 0; i < kFlood; ++i) {
            auto socket = std::make_unique<QWebSocket>();
            const auto settle = [&settled, &settledCount, i] {
                if (!settled[size_t(i)]) ++settledCount;
                settled[size_t(i)] = true;
            };
            QObject::connect(socket.get(), &QWebSocket::connected, settle);
            QObject::connect(socket.get(), &QWebSocket::disconnected, [settle, &closed] {
                settle();
                ++closed;
            });
            socket->open(QUrl(chatUrl));
            flood.push_back(std::move(socket));
        }
        // Each of them opened, or closed to make room (the back end holds at most half its
        // descriptors); else some wait for a descriptor the back end has no more.
        ui::waitUntil([&] { return settledCount == kFlood; }, 30000);
        EXPECT_GE(closed, kFlood - int(kOpenFiles) / 2) << settledCount << " settled";
        const auto chat = demoInRoom();
        EXPECT_TRUE(chat->request(chatTransfer()));
        EXPECT_TRUE(
            ui::waitUntil([&] { return chat->texts().contains("您好，人工客服为您服务。"); }));
        QNetworkAccessManager phone;
        EXPECT_TRUE(signIn(phone, digestOf("vantiro123"))) << "the API is served too";
    }
    stop();
    start();
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    agentStillServesDemo();
}

// On a full disk a conversation's change cannot be kept at once; it is kept once the disk
// has room again, without another change, so that a restart goes on with it.
TEST_F(DevServerChatLimitsTest, AConversationNotKeptOnAFullDiskIsKeptOnceThereIsRoom) {
    constexpr rlim_t kFull = 16;
    start();
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    stop();
    start({.fileSize = kFull});
    {
        const auto chat = demoInRoom();
        EXPECT_TRUE(chat->request(chatTransfer()));
        EXPECT_TRUE(
            ui::waitUntil([&] { return chat->texts().contains("您好，人工客服为您服务。"); }));
        // The disk has room again.
        rlimit room{};
        ASSERT_EQ(::prlimit(pid_t(server.processId()), RLIMIT_FSIZE, nullptr, &room), 0);
        room.rlim_cur = room.rlim_max;
        ASSERT_EQ(::prlimit(pid_t(server.processId()), RLIMIT_FSIZE, &room, nullptr), 0);
        EXPECT_TRUE(ui::waitUntil(
            [&] {
                QFile file(dataDir + "/chat-conversations.json");
                return file.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(file.readAll())
                                                             .object()
                                                             .value(QString::number(kDemoUser))
                                                             .toObject()
                                                             .value("humanServes")
                                                             .toBool();
            },
            30000))
            << "the conversation never reached the disk";
    }
    stop();
    start();
    ASSERT_TRUE(signIn(network, digestOf("vantiro123")));
    agentStillServesDemo();
}
