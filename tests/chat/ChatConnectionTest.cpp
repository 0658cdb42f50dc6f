#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>

#include "ChatRoomFixture.h"
#include "chat/KFChatRoomGuestBookViewController.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "platform/Application.h"
#include "platform/Home.h"
#include "platform/RotatingImageView.h"
#include "platform/TextField.h"

using backend::ChatService;

namespace {
const char* const kKilledHome = "VANTIRO_CHAT_KILLED_HOME";
const char* const kKilledUrl = "VANTIRO_CHAT_KILLED_URL";
}  // namespace

// A signed-in user in the chat room while the chat service goes away and comes back on
// the same port, as a restart of the service does.
class ChatConnectionTest : public ChatRoomFixture {
protected:
    void SetUp() override {
        ChatRoomFixture::SetUp();
        port = quint16(QUrl(chat->url()).port());
    }
    void stopService() { chat.reset(); }
    void startService() {
        chat = std::make_unique<ChatService>();
        ASSERT_EQ(chat->listenLocal(port), port);
        chat->setRobotAnswers(false);
    }
    void typeAndSend(const QString& text) {
        ui::type(field(), text);
        QTest::keyClick(field(), Qt::Key_Return);
    }
    // The record of the row, oldest at 0.
    ChatMessage rowRecord(int row) const {
        const auto& list = room->dataArray();
        return row < list.size() ? list[list.size() - 1 - row] : ChatMessage();
    }
    void resend(int row) {
        auto* cell = qobject_cast<KFChatRoomBaseCell*>(
            room->chatTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(ui::isShown(cell->sendStatus()));
        ui::tap(cell->sendStatus());
        ASSERT_NE(shownAlert(), nullptr);
        ui::tap(ui::findByText(shownAlert(), "确定"));
    }
    QStringList texts() const {
        QStringList list;
        for (int row = 0; row < rows(); ++row) list.append(rowRecord(row).text);
        return list;
    }
    // The row of the survey invitation on screen, if any.
    KFChatRoomInvestigateCell* invitationRow() const {
        for (TableCell* cell : room->chatTableView()->visibleCells())
            if (auto* row = qobject_cast<KFChatRoomInvestigateCell*>(cell)) return row;
        return nullptr;
    }
    static bool storesAnInvitation() {
        const QList<ChatMessage> stored = ChatKit::sharedInstance()->newestMessages(1000);
        return std::any_of(stored.cbegin(), stored.cend(), [](const ChatMessage& m) {
            return m.kind == ChatMessageKind::kInvestigate;
        });
    }
    // The agent ends the conversation; the user turns the service's prompt down and chooses
    // "非常满意" on the invitation's row, which then waits for "提交".
    void endAndChooseARating() {
        ASSERT_TRUE(ui::waitUntil([&] { return room->investigateArray().size() == 4; }));
        chat->endSession();
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() && invitationRow(); }));
        ui::tapOnWindow(ui::findByText(shownAlert(), "取消"));
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }));
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(invitationRow()->star(4)); }));
        ui::tapOnWindow(invitationRow()->star(4));
        ASSERT_EQ(invitationRow()->investigateLabel()->text(), "非常满意");
    }

    quint16 port = 0;
};

// Every typed message reaches the service or shows failed with a resend that works once
// the connection is back; meanwhile the title waits and "转人工" says it found no service.
TEST_F(ChatConnectionTest, TheRoomWaitsForARestartedServiceAndLosesNothingTyped) {
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "机器人客服"; }));
    typeAndSend("before");
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 1 && rowRecord(0).sendStatus == "0"; }));

    stopService();
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "等待连接"; }));
    typeAndSend("while down");
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 2 && rowRecord(1).sendStatus == "1"; }));
    ui::tap(room->manualButotn());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("连接客服失败，请重试"); }));
    EXPECT_EQ(shownAlert(), nullptr);

    startService();
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "机器人客服"; }, 10000));
    // Signed in again with the same login.
    ASSERT_EQ(chat->count("login"), 1);
    const QJsonObject login = chat->frames("login")[0];
    EXPECT_EQ(login.value("userId").toString(), "42");
    EXPECT_EQ(login.value("userName").toString(), "小王");
    EXPECT_EQ(login.value("accessId").toString(), "test-access-id");

    resend(1);
    ASSERT_TRUE(ui::waitUntil([&] { return rowRecord(1).sendStatus == "0"; }));
    typeAndSend("after");
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 3 && rowRecord(2).sendStatus == "0"; }));
    EXPECT_EQ(texts(), (QStringList{"before", "while down", "after"}));
    EXPECT_EQ(chat->takenIds(), (QStringList{rowRecord(1).id, rowRecord(2).id}));

    // With the service back, "转人工" asks it again.
    chat->setAgentOnline(false);
    ui::tap(room->manualButotn());
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->message(), "客服不在线，请输入留言信息");
}

// A conversation with the human agent, when the connection is back after a restart of the
// service: the room shows what the service tells, and asks for no agent by itself. The agent
// still serves a conversation the service kept (the robot stays silent); with one it lost,
// the robot serves and "转人工" is there, with no alert the user did not ask for.
TEST_F(ChatConnectionTest, TheAgentsConversationShowsWhatTheRestartedServiceSays) {
    QJsonObject kept;
    const auto keep = [&kept](const QJsonObject& all) { kept = all; };
    chat->keepConversations({}, keep);
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "机器人客服"; }));
    ui::tap(room->manualButotn());
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "客服在线"; }));
    struct Case {
        const char* what;
        bool kept;
        const char* state;
        bool transferShown;
        int robotAnswers;
    };
    const Case cases[] = {{"the service kept the conversation", true, "客服在线", false, 0},
                          {"the service lost it", false, "机器人客服", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stopService();
        ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "等待连接"; }));
        startService();
        if (c.kept) chat->keepConversations(kept, keep);
        chat->setAgentOnline(false);
        chat->setRobotAnswers(true);
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("login") == 1; }, 10000));
        ASSERT_TRUE(ui::waitUntil([&] { return stateText() == c.state; }))
            << stateText().toStdString();
        EXPECT_EQ(ui::isShown(room->manualButotn()), c.transferShown);
        EXPECT_EQ(shownAlert(), nullptr);

        typeAndSend(c.what);
        ASSERT_TRUE(ui::waitUntil([&] {
            const int row = int(texts().lastIndexOf(c.what));
            return row >= 0 && rowRecord(row).sendStatus == "0";
        }));
        // The service writes in order: a robot's answer comes before the agent's.
        chat->agentSay(QStringLiteral("人工回复"));
        ASSERT_TRUE(ui::waitUntil([&] { return texts().last() == "人工回复"; }));
        const QStringList shown = texts();
        EXPECT_EQ(shown.size() - 2 - shown.lastIndexOf(c.what), c.robotAnswers)
            << shown.join('|').toStdString();
        EXPECT_EQ(chat->count("transfer"), 0);
    }
}

// The agent ends a conversation while the user's connection is down: once the connection is
// back the room shows the end and the survey, and no new conversation with the agent begins
// but the one the user asks for. What the connection missed outlives a restart of the
// service that keeps the conversations.
TEST_F(ChatConnectionTest, AConversationEndedWhileTheConnectionWasDownStaysEnded) {
    QJsonObject kept;
    const auto keep = [&kept](const QJsonObject& all) { kept = all; };
    chat->keepConversations({}, keep);
    const auto greetings = [] {
        int count = 0;
        for (const ChatMessage& m : ChatKit::sharedInstance()->newestMessages(1000))
            count += m.text == QStringLiteral("您好，人工客服为您服务。") ? 1 : 0;
        return count;
    };
    struct Case {
        const char* what;
        bool restarted;
    };
    const Case cases[] = {{"the connection dropped", false},
                          {"the service restarted meanwhile", true}};
    openRoom();
    ui::tap(room->manualButotn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service tells the state before it greets.
        ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "客服在线" && greetings() >= 1; }));
        const int greeted = greetings();
        const int logins = chat->count("login");
        const int asked = c.restarted ? 0 : chat->count("transfer");
        // The kit's sign-in on the new connection waits while the agent ends the conversation.
        chat->holdAnswers("login");
        chat->dropConnections();
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("login") == logins + 1; }, 10000));
        chat->endSession(QStringLiteral("42"));
        if (c.restarted) {
            stopService();
            startService();
            chat->keepConversations(kept, keep);
        } else {
            chat->releaseHeld();
        }
        ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "客服结束会话"; }, 10000))
            << stateText().toStdString();
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
        EXPECT_EQ(shownAlert()->message(), "满意度评价");
        ASSERT_TRUE(ui::waitUntil([&] {
            return !room->dataArray().isEmpty() && room->dataArray().first().kind == "investigate";
        }));
        ui::tap(ui::findByText(shownAlert(), "取消"));
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }));
        // The service answers in order: a "转人工" the room sent by itself came before this.
        typeAndSend(c.what);
        ASSERT_TRUE(ui::waitUntil([&] {
            const int row = int(texts().lastIndexOf(c.what));
            return row >= 0 && rowRecord(row).sendStatus == "0";
        }));
        EXPECT_EQ(chat->count("transfer"), asked);
        EXPECT_FALSE(chat->humanServes(QStringLiteral("42")));
        EXPECT_EQ(greetings(), greeted);
        EXPECT_EQ(stateText(), "客服结束会话");

        // The user's own "转人工" begins a new conversation with the agent.
        ui::tap(room->manualButotn());
        ASSERT_TRUE(ui::waitUntil([&] { return greetings() == greeted + 1; }));
    }
}

// The service took the message but the connection dropped before its answer: the row shows
// failed, and its resend is answered without the service taking it twice.
TEST_F(ChatConnectionTest, AMessageTakenBeforeTheDropIsTakenOnce) {
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "机器人客服"; }));
    chat->setFault(ChatService::Fault::DropAnswer);
    typeAndSend("taken");
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 1 && rowRecord(0).sendStatus == "1"; }));
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "等待连接"; }));
    chat->setFault(ChatService::Fault::None);
    ASSERT_TRUE(ui::waitUntil([&] { return stateText() == "机器人客服"; }, 10000));
    resend(0);
    ASSERT_TRUE(ui::waitUntil([&] { return rowRecord(0).sendStatus == "0"; }));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(chat->count("send"), 2);
    EXPECT_EQ(chat->takenIds(), QStringList{rowRecord(0).id});
}

// The pause before the next try grows; the application becoming active tries at once.
TEST_F(ChatConnectionTest, BecomingActiveConnectsAgainAtOnce) {
    NotificationRecorder recorder({ChatKit::kDisconnected, ChatKit::kReconnected});
    stopService();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kDisconnected) == 1; }));
    // Something on the port that turns every try away, counting them.
    QTcpServer turnsAway;
    int tries = 0;
    QObject::connect(&turnsAway, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = turnsAway.nextPendingConnection()) {
            ++tries;
            socket->abort();
            socket->deleteLater();
        }
    });
    ASSERT_TRUE(turnsAway.listen(QHostAddress::LocalHost, port));
    // Tries one and three seconds after the drop; the next one only four seconds later.
    ASSERT_TRUE(ui::waitUntil([&] { return tries == 2; }, 10000)) << tries;
    turnsAway.close();
    startService();
    Application::shared().resignActive();
    Application::shared().becomeActive();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kReconnected) == 1; }, 2500));
    EXPECT_EQ(chat->count("login"), 1);
    EXPECT_EQ(tries, 2);
}

// A left message that never reached the service says so, and goes once it is back.
TEST_F(ChatConnectionTest, ALeftMessageWithoutTheServiceSaysItWasNotSent) {
    openRoom("group-7");
    chat->pushState("CustomOffline");
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    ui::tap(ui::findByText(shownAlert(), "留言"));
    ASSERT_TRUE(ui::waitUntil([&] {
        return qobject_cast<KFChatRoomGuestBookViewController*>(nav->topViewController());
    }));
    auto* form = qobject_cast<KFChatRoomGuestBookViewController*>(nav->topViewController());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(form->submitBtn()); }));
    NotificationRecorder recorder({ChatKit::kDisconnected, ChatKit::kReconnected});
    stopService();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kDisconnected) == 1; }));
    form->messageTextView()->setText("help");
    form->phoneTextField()->setText("12345678");
    auto message = [&] { return shownAlert() ? shownAlert()->message() : QString(); };
    ui::tap(form->submitBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return message() == "连接客服失败，留言未发出"; }));
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }, 3000));
    startService();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kReconnected) == 1; }, 10000));
    ui::tap(form->submitBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return message() == "留言成功"; }));
    EXPECT_EQ(chat->count("leave"), 1);
}

// A rating may reach the service although its answer never reaches the app: the user signs
// out ("注销"), the connection drops or the app ends first. Its invitation is not shown
// again, neither in the room nor when the user comes back, and the service has one rating.
TEST_F(ChatConnectionTest, ARatedInvitationIsGoneWhateverBecameOfTheAnswer) {
    enum class Leaving { SignOut, ConnectionDrops, AppEnds };
    const struct {
        const char* what;
        Leaving leaving;
    } cases[] = {{"signed out", Leaving::SignOut},
                 {"the connection dropped", Leaving::ConnectionDrops},
                 {"the app ended", Leaving::AppEnds}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openRoom();
        endAndChooseARating();
        const int rated = chat->count("survey");
        chat->holdAnswers("survey");
        ui::tapOnWindow(invitationRow()->submitButton());
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("survey") == rated + 1; }));

        if (c.leaving == Leaving::SignOut) {
            ui::tapOnWindow(room->logoutButton());
            ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
            ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
        } else if (c.leaving == Leaving::ConnectionDrops) {
            NotificationRecorder recorder({ChatKit::kReconnected});
            chat->dropConnections();
            ASSERT_TRUE(
                ui::waitUntil([&] { return recorder.count(ChatKit::kReconnected) == 1; }, 10000));
            EXPECT_TRUE(ui::waitUntil([&] { return !invitationRow(); })) << "shown again";
            nav->popViewController(false);
            ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
        } else {
            nav->popViewController(false);
            ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
            ChatKit::resetForTesting();
        }
        // The service answers what it held, to connections that have gone.
        chat->releaseHeld();

        if (!ChatKit::sharedInstance()->isSignedIn()) {
            ASSERT_TRUE(signIn());
        }
        openRoom();
        EXPECT_EQ(invitationRow(), nullptr);
        EXPECT_FALSE(storesAnInvitation());
        EXPECT_EQ(chat->count("survey"), rated + 1);
        nav->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    }
}

// A rating that found no connection never reached the service: its invitation stays, and is
// rated once the service is back.
TEST_F(ChatConnectionTest, ARatingThatFoundNoServiceLeavesItsInvitationToRateAgain) {
    openRoom();
    endAndChooseARating();
    NotificationRecorder recorder({ChatKit::kDisconnected, ChatKit::kReconnected});
    stopService();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kDisconnected) == 1; }));
    KFChatRoomInvestigateCell* row = invitationRow();
    ui::tapOnWindow(row->submitButton());
    ASSERT_TRUE(ui::waitUntil([&] { return row->submitButton()->isEnabled(); }));
    EXPECT_EQ(invitationRow(), row);
    EXPECT_TRUE(storesAnInvitation());

    startService();
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kReconnected) == 1; }, 10000));
    ui::tapOnWindow(row->submitButton());
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("survey") == 1; }));
    EXPECT_EQ(chat->frames("survey")[0].value("value").toString(), "5");
    EXPECT_TRUE(ui::waitUntil([&] { return !invitationRow() && !storesAnInvitation(); }));
}

// The test runs itself as a child process (the app) on the same home, which signs in,
// types a message and is killed while the message is being sent. Started again, the app
// shows the message failed, and its resend reaches the service.
TEST_F(ChatConnectionTest, AMessageSendingWhenTheAppIsKilledShowsFailedAndResends) {
    ChatKit::sharedInstance()->logout();
    ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
    if (qEnvironmentVariableIsSet(kKilledHome)) {
        Home::setPath(qEnvironmentVariable(kKilledHome));
        qputenv("VANTIRO_CHAT_URL", qgetenv(kKilledUrl));
        ChatKit::resetForTesting();
        ASSERT_TRUE(signIn());
        nav = new NavigationController(new ViewController());
        window->setRootViewController(nav);
        room = new KFChatRoomViewController();
        room->setIsPush(true);
        nav->pushViewController(room, false);
        ASSERT_TRUE(ui::waitUntil([&] { return room->view()->isVisible(); }));
        typeAndSend("typed before the kill");
        ASSERT_TRUE(
            ui::waitUntil([&] { return rows() == 1 && rowRecord(0).sendStatus == "2"; }, 60000));
        printf("sending\n");
        fflush(stdout);
        ui::waitUntil([] { return false; }, 600000);
        std::abort();  // never reached: the parent kills the process first
    }
    // The service keeps the message unanswered.
    const auto holding =
        QObject::connect(chat.get(), &ChatService::frameReceived, [this](const QString& type) {
            if (type == "send") chat->setFault(ChatService::Fault::NoAnswer);
        });
    const QString test = QString("%1.%2").arg(
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name(),
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kKilledHome, homePath());
    environment.insert(kKilledUrl, chat->url());
    QDir().mkpath(homePath() + "/tmp");
    environment.insert("TMPDIR", homePath() + "/tmp");
    app.setProcessEnvironment(environment);
    app.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
    QByteArray output;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            output += app.readAllStandardOutput();
            return output.contains("sending\n") && chat->count("send") == 1;
        },
        60000))
        << output.toStdString();
    app.kill();
    ASSERT_TRUE(app.waitForFinished(10000));

    QObject::disconnect(holding);
    chat->setFault(ChatService::Fault::None);
    ASSERT_TRUE(signIn());
    openRoom();
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(rowRecord(0).text, "typed before the kill");
    EXPECT_EQ(rowRecord(0).sendStatus, "1");
    resend(0);
    ASSERT_TRUE(ui::waitUntil([&] { return rowRecord(0).sendStatus == "0"; }));
    EXPECT_EQ(chat->takenIds(), QStringList{rowRecord(0).id});
    EXPECT_EQ(chat->frames("send").last().value("text").toString(), "typed before the kill");
}
