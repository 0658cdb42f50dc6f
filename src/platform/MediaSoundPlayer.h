#pragma once

// One sound file played through the media engine's default output (see MediaEngine). The
// engine lives in a library loaded at run time, so this interface is all the app knows of
// its players: it stays free of anything that library would have to link back.
class MediaSoundPlayer {
public:
    virtual ~MediaSoundPlayer() = default;

    virtual void play() = 0;
    virtual void stop() = 0;
    // Seconds of sound as the engine reports them (0 until it knows).
    virtual double duration() const = 0;
};
