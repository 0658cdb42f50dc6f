/*
 * Adds a local chat service to the app fixture and passes its URL and answer timeout to the chat
 * kit through the environment. The kit reads the timeout when it is made, so a new timeout only
 * takes effect once the kit is reset.
 */
#include "support/ChatTest.h"

#include "kits/ChatKit.h"

void chatAnswerWaits::setForNextKit(int ms) {
    qputenv("VANTIRO_CHAT_TIMEOUT_MS", QByteArray::number(ms));
}

void ChatTest::SetUp() {
    AppTest::SetUp();
    chat = std::make_unique<backend::ChatService>();
    // A zero from listenLocal fails the setup before the URL is set.
    ASSERT_NE(chat->listenLocal(), 0);
    qputenv("VANTIRO_CHAT_URL", chat->url().toUtf8());
    chatAnswerWaits::setForNextKit(chatAnswerWaits::kPatientMs);
}

void ChatTest::TearDown() {
    AppTest::TearDown();
    chat.reset();
    qunsetenv("VANTIRO_CHAT_URL");
    qunsetenv("VANTIRO_CHAT_TIMEOUT_MS");
}

void ChatTest::useShortAnswerWaits() {
    chatAnswerWaits::setForNextKit(chatAnswerWaits::kShortMs);
    ChatKit::resetForTesting();
}

// The wait ends at the first post of either outcome. The result is true only if exactly one
// success was recorded by then, so an error posted first makes it false.
bool ChatTest::signIn(const QString& userId) {
    NotificationRecorder recorder({ChatKit::kLoginSucceed, ChatKit::kLoginErrorUser});
    ChatKit::sharedInstance()->registerUser(QStringLiteral("test-access-id"),
                                            QStringLiteral("小王"), userId);
    return ui::waitUntil([&] { return !recorder.posts.isEmpty(); }) &&
           recorder.count(ChatKit::kLoginSucceed) == 1;
}
