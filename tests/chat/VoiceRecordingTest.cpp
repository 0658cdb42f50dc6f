/*
 * Tests the voice pipeline. The converter turns a recording into a mono 8000 Hz MP3 taken from its
 * left channel. The audio manager records from a file named in VANTIRO_MIC_SOURCE under a
 * clock-controlled repeating timer, and plays voice files from Documents one at a time. The record
 * indicator view maps peak power to a level picture and swaps its hint and pictures while the
 * finger is dragged out. AudioManagerTest drives time only through RepeatingTimer::advanceClock,
 * so tick counts and recorded lengths are exact.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "chat/voice/KFAudioManager.h"
#include "chat/voice/KFRecordIndicatorView.h"
#include "chat/voice/PVVoiceTransform.h"
#include "kits/ChatMessage.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/AudioSession.h"
#include "platform/Home.h"
#include "platform/ImageView.h"
#include "platform/RepeatingTimer.h"
#include "platform/WaveHeader.h"
#include "support/AppTest.h"
#include "support/TestSounds.h"

namespace {
// Only the kind and text are set. The text is the file name the manager plays from Documents.
ChatMessage voice(const QString& text) {
    ChatMessage message;
    message.kind = ChatMessageKind::kVoice;
    message.text = text;
    return message;
}

// A recording as the recorder lays it out: 4096 header bytes, then stereo frames at
// 8000 Hz with a tone of the given amplitude on each channel.
QString writeRecording(const QString& path, double seconds, double left, double right) {
    // Each frame holds two 16-bit samples, so 4 bytes. For example, 3.0 s gives 24000 frames and
    // 96000 data bytes.
    const int frames = int(seconds * 8000);
    QByteArray data(frames * 4, '\0');
    auto* samples = reinterpret_cast<qint16*>(data.data());
    for (int i = 0; i < frames; ++i) {
        // This is a 440 Hz sine at full 16-bit scale, scaled per channel by `left` or `right`, so
        // an amplitude of 0 gives a silent channel.
        const double wave = std::sin(2 * M_PI * 440 * i / 8000.0) * 32767.0;
        samples[2 * i] = qint16(std::lround(wave * left));
        samples[2 * i + 1] = qint16(std::lround(wave * right));
    }
    QFile file(path);
    // On an open failure it returns an empty path, which makes the caller's later checks fail
    // rather than read a missing file.
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(WaveHeader::recordingHeader(8000, 2, 16, data.size(), 4096));
    file.write(data);
    return path;
}

using VoiceConversionTest = AppTest;

TEST_F(VoiceConversionTest, EncodesTheLeftChannelAsMono8000HzMp3OfTheSameLength) {
    // A sine of amplitude 0.5 has an RMS of 0.5/√2 ≈ 0.354, which lies inside 0.30–0.42. A tone on
    // the right channel only must decode as near silence, because only the left channel is
    // encoded.
    struct Case {
        const char* name;
        double left, right, minRms, maxRms;
    } cases[] = {
        {"tone on the left", 0.5, 0.0, 0.30, 0.42},
        {"tone on the right only", 0.0, 0.5, 0.0, 0.02},
    };
    for (const Case& c : cases) {
        const QString recording =
            writeRecording(homePath() + "/Documents-rec", 3.0, c.left, c.right);
        // The MP3 is written next to the recording, under the same path plus ".mp3".
        const QString mp3 = PVVoiceTransform::stransformToMp3ByUrlWithUrl(recording);
        ASSERT_EQ(mp3, recording + ".mp3") << c.name;
        testSounds::Decoded decoded;
        ASSERT_TRUE(testSounds::decodeMp3(mp3, &decoded)) << c.name;
        EXPECT_EQ(decoded.channels, 1) << c.name;
        EXPECT_EQ(decoded.sampleRate, 8000) << c.name;
        // The encoder adds at most a few frames of delay and padding.
        EXPECT_NEAR(decoded.left.size() / 8000.0, 3.0, 0.25) << c.name;
        const double rms = testSounds::rms(decoded.left);
        EXPECT_GE(rms, c.minRms) << c.name;
        EXPECT_LE(rms, c.maxRms) << c.name;
    }
}

TEST_F(VoiceConversionTest, FailuresLeaveNoMp3Behind) {
    // No recording.
    const QString missing = homePath() + "/missing";
    // Both a missing file and an empty path give an empty result instead of an MP3 path.
    EXPECT_TRUE(PVVoiceTransform::stransformToMp3ByUrlWithUrl(missing).isEmpty());
    EXPECT_FALSE(QFile::exists(missing + ".mp3"));
    EXPECT_TRUE(PVVoiceTransform::stransformToMp3ByUrlWithUrl(QString()).isEmpty());
    // The MP3's place is taken by a folder.
    const QString recording = writeRecording(homePath() + "/rec", 1.0, 0.5, 0.5);
    // A folder sitting where the MP3 belongs makes the write fail.
    ASSERT_TRUE(QDir().mkpath(recording + ".mp3"));
    EXPECT_TRUE(PVVoiceTransform::stransformToMp3ByUrlWithUrl(recording).isEmpty());
    // The pattern also catches files that merely begin with "rec.mp3", so no partial output is
    // left behind either.
    EXPECT_TRUE(QDir(homePath()).entryList({"rec.mp3*"}, QDir::Files).isEmpty());
}

class AudioManagerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Clock control is switched on before any recording starts and off in TearDown, so other
        // tests get real timers back.
        RepeatingTimer::setClockControlled(true);
        const QString source = homePath() + "/mic.wav";
        ASSERT_TRUE(testSounds::writeTone(source, 1.0, 440, 8000, 2, 1.0));
        // The recorder reads this tone file as its microphone. The timer-driven length does not
        // depend on the file's one second.
        qputenv("VANTIRO_MIC_SOURCE", source.toUtf8());
    }
    void TearDown() override {
        qunsetenv("VANTIRO_MIC_SOURCE");
        RepeatingTimer::setClockControlled(false);
        AppTest::TearDown();
    }
    KFAudioManager& manager() { return KFAudioManager::sharedInstance(); }
    // The callbacks are set after beginRecordWithFileName and before startTimer, so the tick fired
    // at start reaches `levelTicks`.
    void start(const QString& name) {
        manager().beginRecordWithFileName(name);
        manager().setRecordUpdateImage([this] { ++levelTicks; });
        manager().setRecordTimeOutAction([this] { ++timeOuts; });
        manager().startTimer();
    }
    int levelTicks = 0;
    int timeOuts = 0;
};

TEST_F(AudioManagerTest, RecordsIntoDocumentsUnderTheNameAndTicksAtOnce) {
    start("0F2B3C4D-0000-4000-8000-000000000001");
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::Record);
    EXPECT_EQ(levelTicks, 1);
    RepeatingTimer::advanceClock(1.0);
    // One tick at start plus two in one second shows the timer firing every half second.
    EXPECT_EQ(levelTicks, 3);
    // A full-scale tone reads as about 0 dB.
    EXPECT_NEAR(manager().pickMaxRecordPower(), 0.0, 0.01);
    manager().endRecord();
    RepeatingTimer::advanceClock(5.0);
    // No ticks follow endRecord, and the length stays frozen at 1.0 even after five more seconds.
    EXPECT_EQ(levelTicks, 3);
    EXPECT_DOUBLE_EQ(manager().currentTime(), 1.0);
    EXPECT_TRUE(QFile::exists(Home::documents() + "/0F2B3C4D-0000-4000-8000-000000000001"));
    // Ending again does nothing.
    manager().endRecord();
}

TEST_F(AudioManagerTest, StopsAtTheFirstTickPastSixtySecondsAndKeepsTheLength) {
    start("long");
    // After 60 s of ticks the recording still runs. It stops at the next half-second tick, at
    // 60.5, firing the timeout exactly once.
    RepeatingTimer::advanceClock(60.0);
    EXPECT_TRUE(manager().recorder()->isRecording());
    EXPECT_EQ(timeOuts, 0);
    RepeatingTimer::advanceClock(0.5);
    EXPECT_FALSE(manager().recorder()->isRecording());
    EXPECT_EQ(timeOuts, 1);
    RepeatingTimer::advanceClock(10.0);
    EXPECT_EQ(timeOuts, 1);
    // What was recorded stays measurable, so a release after the stop still sends it.
    EXPECT_DOUBLE_EQ(manager().currentTime(), 60.5);
}

TEST_F(AudioManagerTest, ARefusedSessionOrAMissingSourceRecordsNothing) {
    start("first");
    RepeatingTimer::advanceClock(5.0);
    manager().endRecord();
    ASSERT_GT(manager().currentTime(), 1.0);

    // With the Record category refused, no recorder is made and the previous file name "first"
    // stays. The length reads 0 however much time passes.
    AudioSession::sharedInstance().setRefusedCategoryForTesting(AudioSession::Category::Record);
    start("second");
    EXPECT_EQ(manager().recorder(), nullptr);
    EXPECT_EQ(manager().audioFileName(), "first");
    RepeatingTimer::advanceClock(5.0);
    EXPECT_DOUBLE_EQ(manager().currentTime(), 0.0);
    manager().endRecord();

    AudioSession::resetForTesting();
    // A source file that does not exist likewise gives no recorder and creates no file in
    // Documents.
    qputenv("VANTIRO_MIC_SOURCE", (homePath() + "/no-such.wav").toUtf8());
    start("third");
    EXPECT_EQ(manager().recorder(), nullptr);
    EXPECT_DOUBLE_EQ(manager().currentTime(), 0.0);
    EXPECT_FALSE(QFile::exists(Home::documents() + "/third"));
}

TEST_F(AudioManagerTest, PlaysVoiceFilesOfDocumentsOneAtATime) {
    // PlaybackDouble collects the paths of the players that started and counts how many stopped.
    PlaybackDouble output;
    const QString a = writeRecording(Home::documents() + "/a.wav", 1.0, 0.5, 0.5);
    writeRecording(Home::documents() + "/b.wav", 1.0, 0.5, 0.5);
    AudioSession::sharedInstance().setCategory(AudioSession::Category::Record);

    // An empty name still switches a Record session to Playback but starts nothing.
    manager().playRecordWithMessage(voice(""));
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::Playback);
    EXPECT_TRUE(output.startedPaths.isEmpty());

    AudioSession::sharedInstance().setCategory(AudioSession::Category::PlayAndRecord);
    manager().playRecordWithMessage(voice("a.wav"));
    // A PlayAndRecord session is kept as it is.
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::PlayAndRecord);
    EXPECT_EQ(output.startedPaths, QStringList{a});
    // Again from the start: a new player, the old one stopped.
    manager().playRecordWithMessage(voice("a.wav"));
    EXPECT_EQ(output.startedPaths.size(), 2);
    EXPECT_EQ(output.stops, 1);
    // A missing file or a name that leaves Documents plays nothing and ends what played.
    for (const char* name : {"missing.mp3", "../mic.wav", "sub/b.wav"}) {
        manager().playRecordWithMessage(voice("b.wav"));
        const int stops = output.stops;
        manager().playRecordWithMessage(voice(name));
        EXPECT_EQ(manager().player(), nullptr) << name;
        EXPECT_EQ(output.stops, stops + 1) << name;
    }
    EXPECT_EQ(output.startedPaths.size(), 5);
}

TEST(RecordIndicatorViewTest, LevelPictureFollowsThePeakPower) {
    struct Case {
        float power;
        int level;
    } cases[] = {
        // -160 dB (silence) still gives a small positive amplitude; only far below does it
        // round to 0.
        {0.0f, 5},  {-20.0f, 1}, {-160.0f, 1}, {-17.0f, 2}, {-12.0f, 3}, {-10.0f, 4},
        {-8.0f, 4}, {-5.9f, 5},  {0.01f, 6},   {13.0f, 7},  {-40.0f, 1}, {-1000.0f, 0},
    };
    KFRecordIndicatorView view;
    for (const Case& c : cases) {
        // The static mapping and the view's own level must agree, and every level, 0 included,
        // must have a picture.
        EXPECT_EQ(KFRecordIndicatorView::levelForPower(c.power), c.level) << c.power;
        view.updateImageWithPower(c.power);
        EXPECT_EQ(view.level(), c.level);
        EXPECT_FALSE(view.volumeImage()->image().isNull());
    }
}

TEST(RecordIndicatorViewTest, DraggingOutShowsTheCancelPictureAndTheReleaseHint) {
    KFRecordIndicatorView view;
    view.resize(150, 150);
    view.show();
    EXPECT_EQ(view.warningLabel()->text(), "手指上滑  取消发送");
    EXPECT_TRUE(view.backImage()->isHidden());
    // Dragging out shows the cancel picture and a red hint and hides the volume pictures. Dragging
    // back undoes all of it.
    view.dragAction(true);
    EXPECT_EQ(view.warningLabel()->text(), "手指下滑  松开发送");
    EXPECT_FALSE(view.backImage()->isHidden());
    EXPECT_TRUE(view.volumeImage()->isHidden());
    EXPECT_TRUE(view.recordingbackImage()->isHidden());
    EXPECT_TRUE(view.warningLabel()->styleSheet().contains("red"));
    view.dragAction(false);
    EXPECT_EQ(view.warningLabel()->text(), "手指上滑  取消发送");
    EXPECT_TRUE(view.backImage()->isHidden());
    EXPECT_FALSE(view.volumeImage()->isHidden());
    EXPECT_FALSE(view.warningLabel()->styleSheet().contains("red"));
}
}  // namespace
