/*
 * Opens a sound file as WAVE or MP3 and plays it through the media engine, or through a
 * process-wide test output when one is set. create() reads a WAVE header to get the exact length,
 * while MP3 files are only recognised and need the engine unless a test output is set. The
 * engine's sound player is made lazily by prepareToPlay() and reports its end through finish().
 * finish(), like finishForTesting(), emits finishedPlaying only while playing.
 */
#include "platform/AudioPlayer.h"

#include <QFile>

#include "platform/MediaEngine.h"
#include "platform/MediaEngineFactory.h"
#include "platform/MediaSoundPlayer.h"
#include "platform/WaveHeader.h"

namespace {
AudioPlayer::Output*& testOutput() {
    static AudioPlayer::Output* value = nullptr;
    return value;
}

// An MPEG audio file starts with an ID3 tag or a frame sync.
bool looksLikeMp3(const QByteArray& head) {
    if (head.startsWith("ID3")) return true;
    // Besides an ID3 tag, an all-ones first byte and the top three bits of the second byte set
    // mark an MPEG frame sync.
    return head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0;
}
}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create(const QString& path, QString* error) {
    auto failed = [error](const QString& reason) {
        if (error) *error = reason;
        return nullptr;
    };
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return failed("cannot open " + path);
    WaveHeader::Layout layout;
    QString reason;
    if (WaveHeader::read(file, &layout, &reason))
        return std::unique_ptr<AudioPlayer>(new AudioPlayer(path, layout.duration()));
    // Reading the WAVE header moved the position, so the sniff starts again from the first byte.
    file.seek(0);
    if (!looksLikeMp3(file.read(4))) return failed("not a sound file: " + path);
    // Only the engine knows an MP3 file's length; a double plays it without the engine.
    if (!testOutput() && !MediaEngine::factory())
        return failed("cannot play " + path + ": " + MediaEngine::errorString());
    // A duration of -1 marks the length as unknown, so duration() asks the engine's player
    // instead.
    return std::unique_ptr<AudioPlayer>(new AudioPlayer(path, -1));
}

AudioPlayer::AudioPlayer(const QString& path, double waveDuration)
    : path_(path), waveDuration_(waveDuration) {}

AudioPlayer::~AudioPlayer() {
    stop();
}

double AudioPlayer::duration() const {
    if (waveDuration_ >= 0) return waveDuration_;
    return sound_ ? sound_->duration() : 0.0;
}

bool AudioPlayer::prepareToPlay() {
    // With a test output no engine player is made, so play() and stop() go to the output alone.
    if (testOutput() || sound_) return true;
    MediaEngineFactory* engine = MediaEngine::factory();
    if (!engine) return false;
    // The engine's player is this player's own, so its answer never outlives this.
    sound_ = engine->createSoundPlayer(path_, [this](bool successfully) { finish(successfully); });
    return sound_ != nullptr;
}

bool AudioPlayer::play() {
    if (!prepareToPlay()) return false;
    playing_ = true;
    if (Output* output = testOutput())
        output->started(this);
    else
        sound_->play();
    return true;
}

void AudioPlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    if (Output* output = testOutput())
        output->stopped(this);
    else if (sound_)
        sound_->stop();
}

void AudioPlayer::setOutputForTesting(Output* output) {
    testOutput() = output;
}

void AudioPlayer::finishForTesting() {
    finish(true);
}

void AudioPlayer::finish(bool successfully) {
    // Only a playback that is still running reports its end, so nothing is emitted after stop() or
    // a second finish.
    if (!playing_) return;
    playing_ = false;
    emit finishedPlaying(successfully);
}
