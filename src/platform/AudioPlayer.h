#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class MediaSoundPlayer;

// Plays one sound file through the media engine's default output (see MediaEngine). Tests
// put an output double in its place: it is told of each start and stop and ends playback
// when the test says.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    // What a test double sees of the players.
    class Output {
    public:
        virtual ~Output() = default;
        virtual void started(AudioPlayer* player) = 0;
        virtual void stopped(AudioPlayer* player) = 0;
    };

    // A player for the file at `path`, or null with the reason in `error` when the file is
    // missing, unreadable or not a sound file (WAVE or MP3), or when it is an MP3 file and
    // the media engine, which alone knows its length, cannot be loaded.
    static std::unique_ptr<AudioPlayer> create(const QString& path, QString* error);
    ~AudioPlayer() override;

    QString path() const { return path_; }
    // Seconds of sound: exact for WAVE files, what the media back end reports for others
    // (0 until it knows).
    double duration() const;
    // Readies the engine's player (loading the engine first); false when the engine cannot
    // be loaded.
    bool prepareToPlay();
    bool play();
    void stop();
    bool isPlaying() const { return playing_; }

    // The double takes every player's sound from now on; null gives it back to the device.
    static void setOutputForTesting(Output* output);
    // Ends playback as reaching the end of the sound does (the double's way to finish).
    void finishForTesting();

signals:
    void finishedPlaying(bool successfully);

private:
    AudioPlayer(const QString& path, double waveDuration);
    void finish(bool successfully);

    QString path_;
    double waveDuration_ = -1;
    bool playing_ = false;
    std::unique_ptr<MediaSoundPlayer> sound_;
};
