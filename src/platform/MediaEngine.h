#pragma once
#include <QString>

class MediaEngineFactory;

// Loads the media engine's library (sound playback, the microphone, video decoding) the
// first time a sound is played, a microphone opened or a video frame read, so that a start
// which does none of these never pays for it. The library lies next to the program.
class MediaEngine {
public:
    // The engine, loaded now if it was not yet; null when its library cannot be loaded
    // (the reason is logged once and kept in errorString()).
    static MediaEngineFactory* factory();
    // Whether the engine has been loaded, without loading it.
    static bool isLoaded();
    static QString errorString();
    // The library's file: next to the program unless set.
    static QString libraryPath();
    // Where the next load looks for the library; forgets a failed or done load (a loaded
    // library stays in the process and is found again).
    static void setLibraryPathForTesting(const QString& path);
};
