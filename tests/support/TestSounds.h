#pragma once
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/AudioPlayer.h"

// Sounds that tests record from, and a player output that tells what was played.
namespace testSounds {
// Writes a 16-bit PCM WAVE file of a sine tone; `amplitude` is a fraction of full scale.
bool writeTone(const QString& path, double seconds, double frequency, int sampleRate, int channels,
               double amplitude);
// Decodes an MP3 file with LAME's decoder; false when it holds no decodable frame.
struct Decoded {
    int channels = 0;
    int sampleRate = 0;
    QList<short> left;
};
bool decodeMp3(const QString& path, Decoded* decoded);
// Root mean square of the samples, as a fraction of full scale.
double rms(const QList<short>& samples);
}  // namespace testSounds

// Takes the sound of every player while it lives.
class PlaybackDouble : public AudioPlayer::Output {
public:
    PlaybackDouble() { AudioPlayer::setOutputForTesting(this); }
    ~PlaybackDouble() override { AudioPlayer::setOutputForTesting(nullptr); }
    void started(AudioPlayer* player) override {
        playing = player;
        startedPaths.append(player->path());
    }
    void stopped(AudioPlayer* player) override {
        if (playing == player) playing = nullptr;
        ++stops;
    }
    QPointer<AudioPlayer> playing;
    QStringList startedPaths;
    int stops = 0;
};
