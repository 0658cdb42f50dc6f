/*
 * Tests the chat room's hold-to-talk recording against a tone file instead of a microphone. SetUp
 * puts RepeatingTimer on a clock the test moves and writes the tone file, whose path goes in
 * VANTIRO_MIC_SOURCE. It then opens the room, switches the input to voice and keeps the record
 * button. press, releaseInside and moveTo drive that button with mouse events, and each test moves
 * time only with advanceClock. Tests check the button text, the overlay, the "send" frames the
 * service received and the messages ChatKit stored.
 */
#include <QFile>
#include <QTest>

#include "ChatRoomFixture.h"
#include "chat/voice/KFRecordIndicatorView.h"
#include "platform/Home.h"
#include "platform/RepeatingTimer.h"
#include "support/TestSounds.h"

// Holding the talk button records from a tone file on a clock the test moves.
class ChatRoomVoiceTest : public ChatRoomFixture {
protected:
    void SetUp() override {
        ChatRoomFixture::SetUp();
        // Turned on before any recording starts, so recording time passes only when a test calls
        // advanceClock.
        RepeatingTimer::setClockControlled(true);
        const QString source = homePath() + "/mic.wav";
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(testSounds::writeTone(source, 3.0, 440, 8000, 2, 0.5));
        // Set before the room opens and before any press, so recording reads this file.
        qputenv("VANTIRO_MIC_SOURCE", source.toUtf8());
        openRoom();
        ui::tap(room->chatInputView()->voiceButton());
        button = room->chatInputView()->RecordBtn();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order before the fixture's own TearDown.
        qunsetenv("VANTIRO_MIC_SOURCE");
        RepeatingTimer::setClockControlled(false);
        ChatRoomFixture::TearDown();
    }
    void press() { QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center()); }
    void releaseInside() {
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    }
    void moveTo(const QPoint& pos) {
        // LeftButton is in the event's held buttons, so the button sees a drag with the finger
        // still down; sendEvent delivers it at once.
        QMouseEvent move(QEvent::MouseMove, pos, button->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    }
    // The overlay is made with the first recording.
    bool overlayShown() const {
        // The overlay must exist, sit in the room's view and be visible; a null indicator reads as
        // not shown.
        return room->indicatorView() && room->indicatorView()->parent() == room->view() &&
               ui::isShown(room->indicatorView());
    }

    QPushButton* button = nullptr;
};

TEST_F(ChatRoomVoiceTest, ARecordingOfTwoSecondsIsSentAsMp3WithItsLength) {
    press();
    EXPECT_EQ(button->text(), "松开    发送");
    EXPECT_TRUE(overlayShown());
    // Two seconds on the test clock become the "2" in the frame's duration.
    RepeatingTimer::advanceClock(2.0);
    releaseInside();
    EXPECT_EQ(button->text(), "按住    说话");
    EXPECT_FALSE(overlayShown());
    // The send reaches the service asynchronously, so the test waits for it rather than checking
    // at once.
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 1; }));
    const QJsonObject sent = chat->frames("send")[0];
    EXPECT_EQ(sent.value("kind").toString(), "voice");
    EXPECT_EQ(sent.value("duration").toString(), "2");
    const ChatMessage stored = ChatKit::sharedInstance()->newestMessages(1).first();
    EXPECT_TRUE(stored.text.endsWith(".mp3"));
    testSounds::Decoded decoded;
    // The stored text is a file name under Documents, and decoding it proves it is an MP3 at mono
    // 8000 Hz.
    ASSERT_TRUE(testSounds::decodeMp3(Home::documents() + "/" + stored.text, &decoded));
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.sampleRate, 8000);
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 1; }));
}

TEST_F(ChatRoomVoiceTest, ShortOrCancelledRecordingsSendNothing) {
    press();
    // Under one second, so the release sends nothing.
    RepeatingTimer::advanceClock(0.9);
    releaseInside();
    EXPECT_FALSE(overlayShown());

    press();
    RepeatingTimer::advanceClock(2.0);
    QLabel* hint = room->indicatorView()->warningLabel();
    const QString holding = hint->text();
    // A y of -80 is above the button, and the hint changes there; moving back to the centre
    // restores it.
    moveTo(QPoint(button->width() / 2, -80));
    const QString outside = hint->text();
    EXPECT_NE(outside, holding);
    moveTo(button->rect().center());
    EXPECT_EQ(hint->text(), holding);
    moveTo(QPoint(button->width() / 2, -80));
    // Releasing outside the button cancels the recording.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() / 2, -80));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(button->text(), "按住    说话");
    // Lets any queued send run before the count of zero is checked.
    ui::processEvents();
    EXPECT_EQ(chat->count("send"), 0);
    EXPECT_TRUE(ChatKit::sharedInstance()->newestMessages(5).isEmpty());
}

TEST_F(ChatRoomVoiceTest, TheSixtySecondLimitSendsTheRecording) {
    press();
    RepeatingTimer::advanceClock(60.0);
    // The extra half second passes the limit, so the recording goes out with no release.
    RepeatingTimer::advanceClock(0.5);
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 1; }));
    EXPECT_FALSE(overlayShown());
    // Stopped at the first tick past the limit.
    const int seconds = chat->frames("send")[0].value("duration").toString().toInt();
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 61);
    // The later release sends nothing more.
    releaseInside();
    ui::processEvents();
    EXPECT_EQ(chat->count("send"), 1);
}

TEST_F(ChatRoomVoiceTest, TheLimitReachedWithTheFingerOffTheButtonLeavesTheReleaseToChoose) {
    const QPoint outside(button->width() / 2, -80);
    press();
    moveTo(outside);
    // Past the limit but off the button, the overlay and the release-to-send text stay.
    RepeatingTimer::advanceClock(60.5);
    // The hint still says that letting go cancels, and letting go there does.
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(button->text(), "松开    发送");
    QTest::mouseRelease(button, Qt::LeftButton, {}, outside);
    EXPECT_FALSE(overlayShown());

    // Back on the button, the release sends what was recorded up to the limit.
    press();
    moveTo(outside);
    RepeatingTimer::advanceClock(60.5);
    // Back over the button, the release sends.
    moveTo(button->rect().center());
    releaseInside();
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 1; }));
    const int seconds = chat->frames("send")[0].value("duration").toString().toInt();
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 61);
    ui::processEvents();
    EXPECT_EQ(chat->count("send"), 1);
}

TEST_F(ChatRoomVoiceTest, ASourceThatIsNoSoundSendsNothing) {
    // Overwrites SetUp's tone before the press, so the recorder finds no readable sound.
    QFile junk(homePath() + "/mic.wav");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a wave file");
    junk.close();
    press();
    RepeatingTimer::advanceClock(3.0);
    releaseInside();
    ui::processEvents();
    EXPECT_EQ(chat->count("send"), 0);
    EXPECT_TRUE(ChatKit::sharedInstance()->newestMessages(5).isEmpty());
}
