/*
 * Exercises the ChatKit singleton against the fake chat service of the ChatTest fixture. It covers
 * sign-in success and failure notices, the send status of stored messages, incoming messages of
 * each kind, agent-state notifications, groups, surveys and transfer, media sends with their
 * files, signing out, and a failed picture write. The shown send statuses are "2" while sending,
 * "0" once the service takes a message, and "1" for failure. Direction "0" marks a message the
 * user sent and "1" one that was received. Both helpers read the store's newest messages.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>
#include <atomic>

#include "chat/cells/KFTransferProgress.h"
#include "kits/ChatKit.h"
#include "platform/Home.h"
#include "platform/Singletons.h"
#include "support/ChatTest.h"
#include "support/ResourceLimits.h"

using backend::ChatService;

namespace {
// Collects statuses in list order; newestMessages gives the newest first.
QStringList statusesOf(const QList<ChatMessage>& list) {
    QStringList statuses;
    for (const ChatMessage& m : list) statuses.append(m.sendStatus);
    return statuses;
}

// Gives a default message when the store is empty, so callers can read sendStatus without a check.
ChatMessage newest() {
    const auto list = ChatKit::sharedInstance()->newestMessages(1);
    return list.isEmpty() ? ChatMessage() : list.first();
}

}  // namespace

class ChatKitTest : public ChatTest {};

// Each test starts with a kit and transfer fractions of its own, however many ran before.
TEST_F(ChatKitTest, TheKitAndTransferProgressStartFreshAfterEveryReset) {
    // Each round starts signed out with fraction 0.0, although the round before signed in and set
    // 0.5, because Singletons::resetAll discards both.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(ChatKit::sharedInstance()->isSignedIn());
        EXPECT_EQ(KFTransferProgress::shared().fraction("m1"), 0.0f);
        ASSERT_TRUE(signIn());
        KFTransferProgress::shared().setFraction("m1", 0.5f);
        Singletons::resetAll();
    }
}

TEST_F(ChatKitTest, SignsInAndPostsOnTheGuiThread) {
    bool onGuiThread = false;
    QObject observer;
    // The observer records whether the post ran on the application's thread.
    NotificationCenter::defaultCenter().addObserver(
        &observer, ChatKit::kLoginSucceed,
        [&](const Notification&) { onGuiThread = QThread::currentThread() == qApp->thread(); });
    ASSERT_TRUE(signIn("42"));
    EXPECT_TRUE(onGuiThread);
    EXPECT_TRUE(ChatKit::sharedInstance()->isSignedIn());
    const auto logins = chat->frames("login");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].value("userId").toString(), "42");
    EXPECT_EQ(logins[0].value("userName").toString(), "小王");
    EXPECT_TRUE(
        ChatKit::sharedInstance()->storePath().startsWith(homePath() + "/Library/ChatKit/42/"));
}

TEST_F(ChatKitTest, SignInFailuresPostTheErrorNotice) {
    // Each arrange step sets one fault. "no service" points VANTIRO_CHAT_URL at port 1 on the
    // local host, and the last case uses the id "../42" with no fault at all.
    const struct {
        QString name;
        std::function<void()> arrange;
        QString userId;
    } cases[] = {
        {"refused", [this] { chat->setRefusesLogin(true); }, "42"},
        {"never answers", [this] { chat->setFault(ChatService::Fault::NoAnswer); }, "42"},
        {"drops the connection", [this] { chat->setFault(ChatService::Fault::DropConnection); },
         "42"},
        {"no service", [] { qputenv("VANTIRO_CHAT_URL", "ws://127.0.0.1:1/chat"); }, "42"},
        {"user id that is no number", [] {}, "../42"},
    };
    useShortAnswerWaits();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.arrange();
        // The reset comes after arrange, so the new kit sees the changed service and environment.
        ChatKit::resetForTesting();
        NotificationRecorder recorder({ChatKit::kLoginSucceed, ChatKit::kLoginErrorUser});
        ChatKit::sharedInstance()->registerUser("id", "", c.userId);
        // Waits for the first post, then requires exactly one error notice and no success.
        ASSERT_TRUE(ui::waitUntil([&] { return !recorder.posts.isEmpty(); },
                                  chatAnswerWaits::kShortMs + 10000));
        EXPECT_EQ(recorder.count(ChatKit::kLoginErrorUser), 1);
        EXPECT_EQ(recorder.count(ChatKit::kLoginSucceed), 0);
        // Restores the service and the URL after each case, so one case's fault does not carry
        // into the next.
        chat->setRefusesLogin(false);
        chat->setFault(ChatService::Fault::None);
        qputenv("VANTIRO_CHAT_URL", chat->url().toUtf8());
    }
}

TEST_F(ChatKitTest, ASentTextIsStoredAsSendingThenSent) {
    ASSERT_TRUE(signIn());
    // Robot replies are off, so no answer becomes the newest message.
    chat->setRobotAnswers(false);
    QStringList seen;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, ChatKit::kMsgReload,
        [&](const Notification&) { seen.append(newest().sendStatus); });
    ChatKit::sharedInstance()->sendText("  你好  ", {}, {});
    ASSERT_TRUE(ui::waitUntil([&] { return newest().sendStatus == "0"; }));
    EXPECT_EQ(seen.first(), "2");
    const ChatMessage m = newest();
    // The text is stored and sent untrimmed, and the frame carries the stored message's id.
    EXPECT_EQ(m.text, "  你好  ");
    EXPECT_EQ(m.kind, "text");
    EXPECT_EQ(m.direction, "0");
    const auto sends = chat->frames("send");
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends[0].value("text").toString(), "  你好  ");
    EXPECT_EQ(sends[0].value("id").toString(), m.id);
}

TEST_F(ChatKitTest, AMessageTheServiceDidNotTakeIsMarkedFailedAndCanBeResent) {
    useShortAnswerWaits();
    ASSERT_TRUE(signIn());
    chat->setRobotAnswers(false);
    // Both faults end in the failure callback with a reason and status "1". A resend after
    // clearing the fault brings the status to "0".
    const struct {
        QString name;
        std::function<void()> arrange;
    } cases[] = {
        {"refused", [this] { chat->setRefusesMessages(true); }},
        {"never answers", [this] { chat->setFault(ChatService::Fault::NoAnswer); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.arrange();
        QString reason;
        bool failed = false;
        ChatKit::sharedInstance()->sendText("x", {}, [&](const QString& why) {
            reason = why;
            failed = true;
        });
        ASSERT_TRUE(ui::waitUntil([&] { return failed; }, chatAnswerWaits::kShortMs + 10000));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(newest().sendStatus, "1");
        chat->setRefusesMessages(false);
        chat->setFault(ChatService::Fault::None);
        bool sent = false;
        ChatKit::sharedInstance()->resendMessage(newest(), [&] { sent = true; }, {});
        ASSERT_TRUE(ui::waitUntil([&] { return sent; }));
        EXPECT_EQ(newest().sendStatus, "0");
    }
    // Resending is only for a failed message.
    bool refused = false;
    // The newest message now has status "0", so resending is refused.
    ChatKit::sharedInstance()->resendMessage(newest(), {}, [&](const QString&) { refused = true; });
    EXPECT_TRUE(refused);
}

TEST_F(ChatKitTest, ADroppedConnectionFailsWhatIsBeingSent) {
    ASSERT_TRUE(signIn());
    // After the drop the second send fails too, and both stored rows read "1".
    chat->setFault(ChatService::Fault::DropConnection);
    bool failed = false;
    ChatKit::sharedInstance()->sendText("x", {}, [&](const QString&) { failed = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return failed; }));
    EXPECT_EQ(newest().sendStatus, "1");
    // Later sends fail at once without a connection, and are stored as failed too.
    bool failedAgain = false;
    ChatKit::sharedInstance()->sendText("y", {}, [&](const QString&) { failedAgain = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return failedAgain; }));
    EXPECT_EQ(statusesOf(ChatKit::sharedInstance()->newestMessages(10)), QStringList({"1", "1"}));
}

TEST_F(ChatKitTest, ReceivedMessagesOfEveryKindAreStored) {
    ASSERT_TRUE(signIn());
    NotificationRecorder recorder({ChatKit::kMsgReload});
    // Six pushes leave five rows and five reloads. The second "svc-first" is not stored, as the
    // oldest row keeps the first text. An image without an id, an unknown kind with 300000
    // characters, and a file all stored; the file row gets downloadState "1".
    chat->pushMessage(
        {{"id", "svc-first"}, {"kind", "text"}, {"text", "客服回复"}, {"time", "1700000000000"}});
    chat->pushMessage({{"kind", "image"}, {"text", "http://127.0.0.1/p.jpg"}});
    chat->pushMessage({{"kind", "weird"}, {"text", QString(300000, 'x')}});
    chat->pushMessage(
        {{"kind", "file"}, {"fileName", "a.pdf"}, {"fileSize", "12KB"}, {"url", "http://x/a.pdf"}});
    chat->pushMessage({{"id", "svc-first"}, {"kind", "text"}, {"text", "same id twice"}});
    chat->pushMessage({{"kind", "text"}, {"text", "last"}});
    ASSERT_TRUE(ui::waitUntil([&] {
        return ChatKit::sharedInstance()->newestMessages(10).size() == 5 &&
               recorder.count(ChatKit::kMsgReload) == 5;
    }));
    const auto list = ChatKit::sharedInstance()->newestMessages(10);
    EXPECT_EQ(list[0].text, "last");
    EXPECT_EQ(list[4].text, "客服回复");
    EXPECT_EQ(list[4].createTime, "1700000000000");
    EXPECT_EQ(list[4].direction, "1");
    EXPECT_EQ(list[3].kind, "image");
    EXPECT_EQ(list[2].kind, "weird");
    EXPECT_EQ(list[2].text.size(), 300000);
    EXPECT_EQ(list[1].fileName, "a.pdf");
    EXPECT_EQ(list[1].downloadState, "1");
}

TEST_F(ChatKitTest, AgentStatesArePostedByName) {
    ASSERT_TRUE(signIn());
    const QStringList names{"robotService",  "CustomOnline",    "customClaim",
                            "CustomOffline", "customsrvfinish", "customsrvInvestigate"};
    NotificationRecorder recorder(names);
    // "queuePosition" is pushed last but is absent from the expected list, which stops at the six
    // names in push order.
    for (const QString& name : names) chat->pushState(name);
    chat->pushState("queuePosition");
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.posts.size() == names.size(); }));
    QStringList posted;
    for (const Notification& n : recorder.posts) posted.append(n.name);
    EXPECT_EQ(posted, names);
}

TEST_F(ChatKitTest, GroupsSurveyAndTransfer) {
    ASSERT_TRUE(signIn());
    QList<QVariantMap> groups;
    bool gotGroups = false;
    // Three groups and four survey options come back. Transfer is refused while the agent is
    // offline. Once online, "CustomOnline" is posted and the service reports a human serving "42".
    ChatKit::sharedInstance()->agentGroups(
        [&](const QList<QVariantMap>& list) {
            groups = list;
            gotGroups = true;
        },
        {});
    ASSERT_TRUE(ui::waitUntil([&] { return gotGroups; }));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].value("name").toString(), "售前咨询");

    QList<QVariantMap> options;
    bool gotOptions = false;
    ChatKit::sharedInstance()->surveyOptions(
        [&](const QList<QVariantMap>& list) {
            options = list;
            gotOptions = true;
        },
        {});
    ASSERT_TRUE(ui::waitUntil([&] { return gotOptions; }));
    EXPECT_EQ(options.size(), 4);

    chat->setAgentOnline(false);
    bool refused = false;
    ChatKit::sharedInstance()->transferToHuman({}, [&](const QString&) { refused = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return refused; }));
    chat->setAgentOnline(true);
    NotificationRecorder recorder({"CustomOnline"});
    ChatKit::sharedInstance()->transferToHuman({}, {});
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("CustomOnline") == 1; }));
    EXPECT_TRUE(chat->humanServes("42"));
}

TEST_F(ChatKitTest, PicturesAndRecordingsGoWithTheirFiles) {
    ASSERT_TRUE(signIn());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    bool sent = false;
    ChatKit::sharedInstance()->sendImage(picture, [&] { sent = true; }, {});
    ASSERT_TRUE(ui::waitUntil([&] { return sent; }));
    const ChatMessage m = newest();
    EXPECT_EQ(m.kind, "image");
    // The record's text is a path relative to the documents folder, where the 40x30 picture is
    // saved. The send frame carries non-empty data.
    EXPECT_TRUE(QImage(Home::documents() + "/" + m.text).size() == QSize(40, 30));
    EXPECT_FALSE(chat->frames("send").last().value("data").toString().isEmpty());

    // Neither a picture that is none nor a recording that is missing makes a record.
    bool failed = false, failedVoice = false;
    // These are checked without waiting, so the failure callbacks have run before the calls
    // return, and the count stays at 1.
    ChatKit::sharedInstance()->sendImage(QImage(), {}, [&](const QString&) { failed = true; });
    ChatKit::sharedInstance()->sendVoice("nope.mp3", "3", {},
                                         [&](const QString&) { failedVoice = true; });
    ChatKit::sharedInstance()->sendVoice("../../etc/passwd", "3", {},
                                         [&](const QString&) { failedVoice = true; });
    EXPECT_TRUE(failed);
    EXPECT_TRUE(failedVoice);
    EXPECT_EQ(ChatKit::sharedInstance()->newestMessages(10).size(), 1);

    // The recording must exist under documents first. Its duration "4" appears in both the record
    // and the frame.
    QFile mp3(Home::documents() + "/rec.mp3");
    ASSERT_TRUE(mp3.open(QIODevice::WriteOnly));
    mp3.write("ID3 fake mp3 bytes");
    mp3.close();
    bool voiceSent = false;
    ChatKit::sharedInstance()->sendVoice("rec.mp3", "4", [&] { voiceSent = true; }, {});
    ASSERT_TRUE(ui::waitUntil([&] { return voiceSent; }));
    EXPECT_EQ(newest().kind, "voice");
    EXPECT_EQ(newest().voiceLength, "4");
    EXPECT_EQ(chat->frames("send").last().value("duration").toString(), "4");
}

TEST_F(ChatKitTest, SigningOutClosesTheStoreAndTheUserCanComeBack) {
    ASSERT_TRUE(signIn());
    chat->setRobotAnswers(false);
    bool sent = false;
    ChatKit::sharedInstance()->sendText("before", [&] { sent = true; }, {});
    ASSERT_TRUE(ui::waitUntil([&] { return sent; }));
    // While signed out the store shows nothing and the connection closes. Signing back in shows
    // the one message sent before.
    ChatKit::sharedInstance()->logout();
    ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
    EXPECT_TRUE(ChatKit::sharedInstance()->newestMessages(10).isEmpty());
    ASSERT_TRUE(ui::waitUntil([&] { return chat->connectionCount() == 0; }));
    ASSERT_TRUE(signIn());
    EXPECT_EQ(ChatKit::sharedInstance()->newestMessages(10).size(), 1);
}

// A picture that cannot be written whole leaves no part of itself and makes no record.
TEST_F(ChatKitTest, APictureThatCannotBeWrittenWholeLeavesNothing) {
    ASSERT_TRUE(signIn());
    // The pixel values vary, so the encoded picture exceeds the 4096-byte FileSizeLimit.
    QImage noise(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff));
    const auto documentFiles = [] {
        return QDir(Home::documents()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };
    const QStringList before = documentFiles();
    QString reason;
    // Atomic, so the callback can set it from any thread.
    std::atomic<bool> failed = false;
    {
        // The limit is scoped to this block, so it lifts before the checks below.
        const FileSizeLimit limit(4096);
        ChatKit::sharedInstance()->sendImage(noise, {}, [&](const QString& why) {
            reason = why;
            failed = true;
        });
        ASSERT_TRUE(ui::waitUntil([&] { return failed.load(); }));
    }
    EXPECT_FALSE(reason.isEmpty());
    // Listing hidden and system files too shows that not even a partial file remains.
    EXPECT_EQ(documentFiles(), before);
    // Runs queued events, so any pending record would exist before the store is checked.
    ui::processEvents();
    EXPECT_TRUE(ChatKit::sharedInstance()->newestMessages(10).isEmpty());
}
