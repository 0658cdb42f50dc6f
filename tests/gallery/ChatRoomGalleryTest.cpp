/*
 * Gallery tests for the chat room. SetUp signs in, freezes the clock, and has the fake service
 * push six messages of different kinds. It then sends one text that succeeds and one that fails
 * while the service refuses. Last, it pushes the room and waits for its eight rows and the robot
 * state in the title. RoomPanelsAndAlerts pictures the room, the emoji and more panels, recording
 * and the offline alert. RoomWaitingForTheService drops the service and pictures the room waiting.
 */
#include <QDateTime>
#include <QLabel>
#include <QTest>

#include "chat/KFChatRoomViewController.h"
#include "chat/KFChatTileView.h"
#include "chat/input/KFChatRoomInputView.h"
#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "support/ChatTest.h"
#include "support/Gallery.h"

// The chat room with every kind of message, each panel open and the offline alert.
class ChatRoomGalleryTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        window = makeWindow();
        ASSERT_TRUE(signIn());
        chat->setRobotAnswers(false);
        // The clock stands still, so each message shows the same age in every run.
        Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
        // Times go out as millisecond strings offset from this fixed now; two hours back, for
        // example, is now - 7200000.
        const qint64 now = Clock::now().toMSecsSinceEpoch();
        // These six received messages plus the two sent below make the eight rows that the room is
        // waited on for.
        const QJsonObject received[] = {
            {{"kind", "text"},
             {"text", "您好，我是机器人客服:微笑:，详情见 www.example.com"},
             {"time", QString::number(now - 2 * 3600 * 1000)}},
            {{"kind", "image"},
             {"text", "http://127.0.0.1:1/none.jpg"},
             {"time", QString::number(now - 3000000)}},
            {{"kind", "voice"},
             {"text", "http://127.0.0.1:1/none.mp3"},
             {"voiceLength", "7"},
             {"time", QString::number(now - 2990000)}},
            {{"kind", "file"},
             {"fileName", "说明.pdf"},
             {"fileSize", "12KB"},
             {"url", "http://127.0.0.1:1/a.pdf"},
             {"time", QString::number(now - 2980000)}},
            {{"kind", "something-new"}, {"text", "?"}, {"time", QString::number(now - 2970000)}},
            {{"kind", "text"},
             {"text", QString("很长的回复").repeated(12)},
             {"time", QString::number(now - 600000)}},
        };
        for (const QJsonObject& m : received) chat->pushMessage(m);
        ASSERT_TRUE(ui::waitUntil(
            [] { return ChatKit::sharedInstance()->newestMessages(20).size() == 6; }));
        bool sent = false;
        ChatKit::sharedInstance()->sendText("谢谢:大哭::偷笑:", [&] { sent = true; }, {});
        ASSERT_TRUE(ui::waitUntil([&] { return sent; }));
        // The service refuses only around this one send, so the room gets one failed message and
        // later sends work again.
        chat->setRefusesMessages(true);
        bool failed = false;
        ChatKit::sharedInstance()->sendText("这条没发出去", {},
                                            [&](const QString&) { failed = true; });
        ASSERT_TRUE(ui::waitUntil([&] { return failed; }));
        chat->setRefusesMessages(false);

        nav = new NavigationController(new ViewController());
        window->setRootViewController(nav);
        room = new KFChatRoomViewController();
        room->setIsPush(true);
        nav->pushViewController(room, false);
        ASSERT_TRUE(ui::waitUntil([&] { return room->view()->isVisible(); }));
        // Pushed once the room is on screen; the waits below check that both the rows and the
        // title have caught up.
        chat->pushState("robotService");
        ASSERT_TRUE(
            ui::waitUntil([&] { return room->chatTableView()->numberOfRowsInSection(0) == 8; }));
        // The state the service pushed has reached the title.
        ASSERT_TRUE(ui::waitUntil(
            [&] { return room->titleView()->stateInfoLabel()->text() == "机器人客服"; }));
        ui::processEvents();
    }

    // Set by SetUp for use by the tests below.
    Window* window = nullptr;
    NavigationController* nav = nullptr;
    KFChatRoomViewController* room = nullptr;
};

TEST_F(ChatRoomGalleryTest, RoomPanelsAndAlerts) {
    EXPECT_FALSE(saveToGallery(window, "chat_room").isEmpty());

    ui::tap(room->chatInputView()->faceButton());
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "chat_room_emoji").isEmpty());

    ui::tap(room->chatInputView()->addButton());
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "chat_room_more").isEmpty());

    // Tapping add again is expected to close the more panel before voice input is chosen.
    ui::tap(room->chatInputView()->addButton());
    ui::tap(room->chatInputView()->voiceButton());
    QPushButton* talk = room->chatInputView()->RecordBtn();
    // The press in the middle of the talk button keeps recording on for the picture; the release
    // 100 points above the button ends it outside the button.
    QTest::mousePress(talk, Qt::LeftButton, {}, talk->rect().center());
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "chat_room_recording").isEmpty());
    QTest::mouseRelease(talk, Qt::LeftButton, {}, QPoint(talk->width() / 2, -100));

    // The offline state is expected to raise an alert, which is waited for before its picture.
    chat->pushState("CustomOffline");
    ASSERT_TRUE(ui::waitUntil([&] { return !window->findChildren<AlertController*>().isEmpty(); }));
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "chat_room_offline").isEmpty());
}

// The service gone: the title waits, a message typed meanwhile shows failed, and "转人工"
// says that the service cannot be reached.
TEST_F(ChatRoomGalleryTest, RoomWaitingForTheService) {
    // Resetting the fake service ends its connection, so the title falls back to waiting for a
    // connection.
    chat.reset();
    ASSERT_TRUE(
        ui::waitUntil([&] { return room->titleView()->stateInfoLabel()->text() == "等待连接"; }));
    TextView* field = room->chatInputView()->inputView();
    field->setText("还在吗？");
    // Return sends the typed text; it becomes the ninth row after the eight from SetUp.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(
        ui::waitUntil([&] { return room->chatTableView()->numberOfRowsInSection(0) == 9; }));
    ui::tap(room->manualButotn());
    ASSERT_TRUE(ui::waitUntil([&] { return !ui::toasts().isEmpty(); }));
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "chat_room_waiting").isEmpty());
}
