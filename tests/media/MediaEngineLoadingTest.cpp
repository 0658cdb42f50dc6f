#include <QDir>
#include <QFile>
#include <optional>

#include "chat/files/KFPickedVideoViewController.h"
#include "chat/files/KFVideoTableCell.h"
#include "kits/PhotoAlbum.h"
#include "market/HomeViewController.h"
#include "media/TestVideos.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/ImageView.h"
#include "platform/MediaEngine.h"
#include "platform/NavigationController.h"
#include "platform/VideoFrameReader.h"
#include "platform/Window.h"
#include "shell/AppDelegateFixture.h"
#include "shell/VTTabbarController.h"
#include "support/TestSounds.h"
#include "support/VideoFrames.h"

namespace {
// Whether Qt Multimedia's library is mapped into this process.
bool mediaLibrariesMapped() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// Counts the messages of one logging category while it lives.
class CategoryLog {
public:
    explicit CategoryLog(const char* category) {
        category_ = category;
        count_ = 0;
        previous_ = qInstallMessageHandler(&CategoryLog::handle);
    }
    ~CategoryLog() { qInstallMessageHandler(previous_); }
    int count() const { return count_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category && qstrcmp(context.category, category_) == 0) ++count_;
        if (previous_) previous_(type, context, text);
    }
    static inline const char* category_ = nullptr;
    static inline int count_ = 0;
    static inline QtMessageHandler previous_ = nullptr;
};

// Each of these runs in a process of its own (as every test does under CTest): nothing
// before it has played a sound or read a video.
class MediaEngineStartTest : public AppDelegateTest {};

TEST_F(MediaEngineStartTest, AFreshStartShowsTheGuideWithoutTheEngine) {
    ASSERT_FALSE(mediaLibrariesMapped());
    launchAndSettle(true);
    auto* guide = qobject_cast<NavigationController*>(root());
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->topViewController()->inherits("GuiderViewController"));
    EXPECT_FALSE(MediaEngine::isLoaded());
    EXPECT_FALSE(mediaLibrariesMapped());
}

TEST_F(MediaEngineStartTest, ASignedInStartShowsTheMarketHomeWithoutTheEngine) {
    ASSERT_FALSE(mediaLibrariesMapped());
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject("131", "CityID");
    defaults.setObject("北京市东城区东长安街1号", "Address");
    defaults.setObject("东长安街", "ShortAddress");
    storeSignedInUser();
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    launchAndSettle(true);
    auto* tabs = qobject_cast<VTTabbarController*>(root());
    ASSERT_NE(tabs, nullptr);
    auto* stack = qobject_cast<NavigationController*>(tabs->selectedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<HomeViewController*>(stack->topViewController()), nullptr);
    EXPECT_FALSE(MediaEngine::isLoaded());
    EXPECT_FALSE(mediaLibrariesMapped());
}

// The media's users on a stack of screens, as the chat's pickers are shown.
class MediaEngineUseTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        defaultLibrary_ = MediaEngine::libraryPath();
        window = makeWindow();
        navigation = new NavigationController(new ViewController());
        window->setRootViewController(navigation);
        QDir().mkpath(PhotoAlbum::path());
    }
    void TearDown() override {
        qunsetenv("VANTIRO_MIC_SOURCE");
        MediaEngine::setLibraryPathForTesting(defaultLibrary_);
        AppTest::TearDown();
    }
    // Opens the video picker and returns its one row once shown.
    KFVideoTableCell* openVideoPicker() {
        navigation->pushViewController(new KFPickedVideoViewController(), false);
        KFVideoTableCell* row = nullptr;
        ui::waitUntil([&] {
            for (auto* cell :
                 navigation->topViewController()->view()->findChildren<KFVideoTableCell*>())
                if (ui::isShown(cell)) row = cell;
            return row != nullptr;
        });
        return row;
    }

    Window* window = nullptr;
    NavigationController* navigation = nullptr;

private:
    QString defaultLibrary_;
};

TEST_F(MediaEngineUseTest, AVideoRowLoadsTheEngineAndShowsTheVideosFirstFrame) {
    ASSERT_TRUE(
        testVideos::writeMotionJpeg(PhotoAlbum::path() + "/clip.avi", QSize(64, 48), Qt::red, 5));
    ASSERT_FALSE(MediaEngine::isLoaded());
    KFVideoTableCell* row = openVideoPicker();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(MediaEngine::isLoaded());
    EXPECT_TRUE(mediaLibrariesMapped());
    // The decoded frame, filling the thumbnail, replaces the drawn placeholder.
    auto centre = [&] {
        const QImage shown = row->videoImageView()->image().toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.rect().center());
    };
    ASSERT_TRUE(ui::waitUntil([&] { return centre().red() > 200 && centre().green() < 60; },
                              VideoFrameReader::kTimeoutMs));
    EXPECT_EQ(row->videoImageView()->image().size(), QSize(120, 120));
}

TEST_F(MediaEngineUseTest, PlayingASoundLoadsTheEngineWhichPlaysItToItsEnd) {
    const QString tone = homePath() + "/tone.wav";
    ASSERT_TRUE(testSounds::writeTone(tone, 0.3, 440, 8000, 1, 0.5));
    QString error;
    auto player = AudioPlayer::create(tone, &error);
    ASSERT_TRUE(player) << error.toStdString();
    // A WAVE file's length is read without the engine.
    EXPECT_DOUBLE_EQ(player->duration(), 0.3);
    EXPECT_FALSE(MediaEngine::isLoaded());

    std::optional<bool> finished;
    QObject::connect(player.get(), &AudioPlayer::finishedPlaying,
                     [&](bool successfully) { finished = successfully; });
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(MediaEngine::isLoaded());
    EXPECT_TRUE(mediaLibrariesMapped());
    // Played to its end where the machine has an audio output; where it has none (as on the
    // build machines) the sound ends at once, unsuccessfully.
    ASSERT_TRUE(ui::waitUntil([&] { return finished.has_value(); }, 10000));
    EXPECT_FALSE(player->isPlaying());
}

// A suite of its own, and so a process of its own: the engine loaded by the uses above
// stays mapped for the rest of their process.
class MediaEngineMissingTest : public MediaEngineUseTest {};

TEST_F(MediaEngineMissingTest, WithoutTheEnginesLibraryEachUseFailsWithItsReason) {
    MediaEngine::setLibraryPathForTesting(homePath() + "/missing/libvantiro_media.so");
    CategoryLog log("vantiro.media");
    const QString tone = homePath() + "/tone.wav";
    ASSERT_TRUE(testSounds::writeTone(tone, 0.5, 440, 8000, 1, 0.5));

    // A WAVE file still gives its length, but does not play.
    QString error;
    auto player = AudioPlayer::create(tone, &error);
    ASSERT_TRUE(player) << error.toStdString();
    EXPECT_DOUBLE_EQ(player->duration(), 0.5);
    EXPECT_FALSE(player->play());
    EXPECT_FALSE(player->isPlaying());

    // An MP3 file's length and sound need the engine.
    QFile mp3(homePath() + "/voice.mp3");
    ASSERT_TRUE(mp3.open(QIODevice::WriteOnly));
    mp3.write(QByteArray("ID3") + QByteArray(200, '\0'));
    mp3.close();
    EXPECT_FALSE(AudioPlayer::create(mp3.fileName(), &error));
    EXPECT_TRUE(error.startsWith("cannot play " + mp3.fileName() + ": ")) << error.toStdString();
    EXPECT_TRUE(error.contains("missing")) << error.toStdString();

    // The microphone needs it; a sound file standing in for the microphone does not.
    qunsetenv("VANTIRO_MIC_SOURCE");
    EXPECT_FALSE(AudioRecorder::create(homePath() + "/take", AudioRecorder::Format(), &error));
    EXPECT_TRUE(error.startsWith("no sound source: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("missing")) << error.toStdString();
    qputenv("VANTIRO_MIC_SOURCE", tone.toUtf8());
    auto recorder = AudioRecorder::create(homePath() + "/take", AudioRecorder::Format(), &error);
    ASSERT_TRUE(recorder) << error.toStdString();
    EXPECT_TRUE(recorder->record());
    recorder->stop();

    // A video gives no frame, answered later as for a file that holds none, and its row keeps
    // the drawn placeholder.
    ASSERT_TRUE(
        testVideos::writeMotionJpeg(PhotoAlbum::path() + "/clip.avi", QSize(64, 48), Qt::red, 5));
    bool answeredLater = false;
    EXPECT_TRUE(videoframes::firstFrame(PhotoAlbum::path() + "/clip.avi", &answeredLater).isNull());
    EXPECT_TRUE(answeredLater);
    KFVideoTableCell* row = openVideoPicker();
    ASSERT_NE(row, nullptr);
    const QImage placeholder = row->videoImageView()->image().toImage();
    bool answered = false;
    QObject context;
    VideoFrameReader::firstFrame(PhotoAlbum::path() + "/clip.avi", &context,
                                 [&](const QImage&) { answered = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return answered; }));
    EXPECT_EQ(row->videoImageView()->image().toImage(), placeholder);

    EXPECT_FALSE(MediaEngine::isLoaded());
    EXPECT_FALSE(mediaLibrariesMapped());
    EXPECT_TRUE(MediaEngine::errorString().contains("missing"));
    // The reason is logged once, however often the engine is asked for.
    EXPECT_EQ(log.count(), 1);
}
}  // namespace
