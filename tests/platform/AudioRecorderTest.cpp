/*
 * Tests AudioRecorder and AudioPlayer against a controlled clock and a WAV file named by
 * VANTIRO_MIC_SOURCE, which the recorder reads as its source. Each test writes a source tone,
 * records while RepeatingTimer::advanceClock moves time, and reads the output back through
 * WaveHeader or an AudioPlayer. The fixture turns clock control on and sets the variable in SetUp,
 * then undoes both in reverse order in TearDown. Recordings therefore last exactly as long as the
 * clock is advanced.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/RepeatingTimer.h"
#include "platform/WaveHeader.h"
#include "support/AppTest.h"
#include "support/TestSounds.h"

namespace {
class AudioRecorderTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RepeatingTimer::setClockControlled(true);
        source = homePath() + "/mic.wav";
        qputenv("VANTIRO_MIC_SOURCE", source.toUtf8());
    }
    void TearDown() override {
        qunsetenv("VANTIRO_MIC_SOURCE");
        RepeatingTimer::setClockControlled(false);
        AppTest::TearDown();
    }
    // Creates a recorder that writes to a file in the test home with the default Format. On
    // failure the error text is reported and a null pointer is returned.
    std::unique_ptr<AudioRecorder> recorder(const QString& name = "take") {
        QString error;
        auto made = AudioRecorder::create(homePath() + "/" + name, AudioRecorder::Format(), &error);
        EXPECT_TRUE(made) << error.toStdString();
        return made;
    }
    QString source;
};

TEST_F(AudioRecorderTest, WritesTheSourceAsStereo8000HzBehindA4096ByteHeader) {
    // A mono 44.1 kHz tone at half scale, shorter than the recording: it is repeated.
    ASSERT_TRUE(testSounds::writeTone(source, 0.75, 440, 44100, 1, 0.5));
    auto rec = recorder();
    rec->setMeteringEnabled(true);
    ASSERT_TRUE(rec->record());
    EXPECT_TRUE(rec->isRecording());
    // 1.25 s of controlled time pass without any real wait.
    RepeatingTimer::advanceClock(1.25);
    EXPECT_DOUBLE_EQ(rec->currentTime(), 1.25);
    rec->updateMeters();
    // A half-scale peak is 20·log10(0.5), about -6.02 dB.
    EXPECT_NEAR(rec->peakPowerForChannel(0), -6.02, 0.1);
    RepeatingTimer::advanceClock(0.75);
    rec->stop();
    EXPECT_FALSE(rec->isRecording());
    // The total recorded time is the sum of both advances, 1.25 + 0.75 = 2 s.
    EXPECT_DOUBLE_EQ(rec->currentTime(), 2.0);

    QFile file(rec->path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    WaveHeader::Layout layout;
    QString error;
    ASSERT_TRUE(WaveHeader::read(file, &layout, &error)) << error.toStdString();
    EXPECT_EQ(layout.sampleRate, 8000);
    EXPECT_EQ(layout.channels, 2);
    EXPECT_EQ(layout.dataOffset, AudioRecorder::kHeaderSize);
    // Two seconds at 8000 Hz is 16000 frames of 4 bytes each, two bytes per channel.
    EXPECT_EQ(layout.dataSize, 16000 * 4);
    EXPECT_EQ(file.size(), AudioRecorder::kHeaderSize + 16000 * 4);
    // Both channels carry the mono source.
    file.seek(AudioRecorder::kHeaderSize + 4 * 123);
    const QByteArray frame = file.read(4);
    EXPECT_EQ(frame.left(2), frame.mid(2, 2));
}

TEST_F(AudioRecorderTest, SilenceMetersAsMinus160) {
    ASSERT_TRUE(testSounds::writeTone(source, 1, 440, 8000, 2, 0));
    auto rec = recorder();
    rec->setMeteringEnabled(true);
    rec->record();
    RepeatingTimer::advanceClock(0.5);
    rec->updateMeters();
    // A silent source meters at the -160 floor rather than at minus infinity.
    EXPECT_FLOAT_EQ(rec->peakPowerForChannel(0), -160.0f);
}

TEST_F(AudioRecorderTest, NoRecorderFromASourceThatIsNoWaveFileOrAnUnsupportedFormat) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text", "this is not a sound"},
        {"empty", ""},
        {"truncated header", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)},
    };
    // Each unreadable source, down to an empty file or a header cut after 16 bytes, must refuse
    // creation and leave a non-empty error.
    for (const Case& c : cases) {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QString error;
        EXPECT_FALSE(AudioRecorder::create(homePath() + "/x", AudioRecorder::Format(), &error))
            << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    ASSERT_TRUE(testSounds::writeTone(source, 1, 440, 8000, 2, 0.5));
    AudioRecorder::Format format;
    format.bitDepth = 24;
    QString error;
    EXPECT_FALSE(AudioRecorder::create(homePath() + "/x", format, &error));
    // A valid source is not enough: a 24-bit format is refused with this exact message.
    EXPECT_EQ(error, "unsupported recording format");
}

TEST_F(AudioRecorderTest, WithoutSourceOrInputThereIsNoRecorder) {
    // Without the variable the recorder turns to a real input, so the test only holds on machines
    // that have none.
    qunsetenv("VANTIRO_MIC_SOURCE");
    QString error;
    if (AudioRecorder::create(homePath() + "/x", AudioRecorder::Format(), &error))
        GTEST_SKIP() << "this machine has an audio input";
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(AudioRecorderTest, PlayerReadsTheLengthOfARecordingAndRefusesWhatIsNoSound) {
    ASSERT_TRUE(testSounds::writeTone(source, 1, 440, 8000, 2, 0.5));
    auto rec = recorder();
    rec->record();
    RepeatingTimer::advanceClock(12.4);
    rec->stop();
    QString error;
    auto player = AudioPlayer::create(rec->path(), &error);
    ASSERT_TRUE(player) << error.toStdString();
    // The player's duration matches the 12.4 s of clock the recording ran for.
    EXPECT_NEAR(player->duration(), 12.4, 1e-9);

    QFile junk(homePath() + "/junk");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("<html>no sound</html>");
    junk.close();
    EXPECT_FALSE(AudioPlayer::create(junk.fileName(), &error));
    EXPECT_FALSE(AudioPlayer::create(homePath() + "/missing.mp3", &error));
    // Text that is no sound, a missing file and an empty path all yield no player.
    EXPECT_FALSE(AudioPlayer::create(QString(), &error));
}

TEST_F(AudioRecorderTest, PlaybackGoesToTheDoubleUntilItEnds) {
    ASSERT_TRUE(testSounds::writeTone(source, 1, 440, 8000, 2, 0.5));
    // output is never handed to the player, yet after play its playing field names that player.
    PlaybackDouble output;
    QString error;
    auto player = AudioPlayer::create(source, &error);
    ASSERT_TRUE(player);
    int finished = 0;
    QObject::connect(player.get(), &AudioPlayer::finishedPlaying, [&](bool ok) {
        EXPECT_TRUE(ok);
        ++finished;
    });
    player->play();
    EXPECT_EQ(output.playing, player.get());
    // finishForTesting ends playback at once, and that must emit finishedPlaying(true) exactly
    // once.
    player->finishForTesting();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(finished, 1);
}
}  // namespace
