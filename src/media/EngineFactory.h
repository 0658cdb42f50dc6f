#pragma once
#include "platform/MediaEngineFactory.h"

// Qt Multimedia's players, audio input and video sinks as the app asks for them. Keeps no
// state: everything a call needs comes through its arguments.
class EngineFactory : public MediaEngineFactory {
public:
    std::unique_ptr<MediaSoundPlayer> createSoundPlayer(
        const QString& path, std::function<void(bool successfully)> finished) override;
    std::unique_ptr<AudioRecorder::Source> createMicrophoneSource(int sampleRate, int channels,
                                                                  QString* error) override;
    void readFirstVideoFrame(const QString& path, int timeoutMs,
                             std::function<void(const QImage& frame)> done) override;
};
