#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "platform/MediaSoundPlayer.h"

class QAudioOutput;
class QMediaPlayer;

// A sound file played by a QMediaPlayer through the default audio output. Where the machine
// has no audio output, playing ends at once, unsuccessfully.
class SoundPlayer : public MediaSoundPlayer {
public:
    SoundPlayer(const QString& path, std::function<void(bool successfully)> finished);
    ~SoundPlayer() override;

    void play() override;
    void stop() override;
    double duration() const override;

private:
    std::function<void(bool successfully)> finished_;
    std::unique_ptr<QMediaPlayer> media_;
    std::unique_ptr<QAudioOutput> output_;
};
