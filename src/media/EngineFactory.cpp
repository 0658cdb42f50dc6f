/*
 * Forwards each media request to its Qt Multimedia implementation: sound players, the default
 * microphone and first-frame reading. Callbacks and the error slot are passed through unchanged.
 */
#include "media/EngineFactory.h"

#include "media/FirstFrameReader.h"
#include "media/MicrophoneSource.h"
#include "media/SoundPlayer.h"

std::unique_ptr<MediaSoundPlayer> EngineFactory::createSoundPlayer(
    const QString& path, std::function<void(bool successfully)> finished) {
    return std::make_unique<SoundPlayer>(path, std::move(finished));
}

std::unique_ptr<AudioRecorder::Source> EngineFactory::createMicrophoneSource(int sampleRate,
                                                                             int channels,
                                                                             QString* error) {
    // Null, with the reason in error, when no usable input exists.
    return MicrophoneSource::open(sampleRate, channels, error);
}

void EngineFactory::readFirstVideoFrame(const QString& path, int timeoutMs,
                                        std::function<void(const QImage& frame)> done) {
    FirstFrameReader::read(path, timeoutMs, std::move(done));
}
