#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "platform/AudioRecorder.h"

class MediaSoundPlayer;

// What the media engine's library offers the app. The library exports one C function,
// named by kEntryPoint, that returns its factory; the factory lives as long as the process
// and keeps no state of its own.
class MediaEngineFactory {
public:
    using EntryPoint = MediaEngineFactory* (*)();
    static constexpr const char* kEntryPoint = "vantiroMediaEngineFactory";

    virtual ~MediaEngineFactory() = default;

    // A player of the sound file at `path`. `finished` runs on the GUI thread when playback
    // reaches the end of the sound (true), or the file proves unplayable or the machine has
    // no audio output (false); never after the player is deleted.
    virtual std::unique_ptr<MediaSoundPlayer> createSoundPlayer(
        const QString& path, std::function<void(bool successfully)> finished) = 0;
    // The machine's default audio input delivering 16-bit frames at `sampleRate` with
    // `channels`, or null with the reason in `error` when there is no such input.
    virtual std::unique_ptr<AudioRecorder::Source> createMicrophoneSource(int sampleRate,
                                                                          int channels,
                                                                          QString* error) = 0;
    // Decodes the first frame of the video at `path`. `done` runs once, later, on the GUI
    // thread: with the frame, or with a null image when the file holds no decodable video or
    // nothing came within `timeoutMs`.
    virtual void readFirstVideoFrame(const QString& path, int timeoutMs,
                                     std::function<void(const QImage& frame)> done) = 0;
};
