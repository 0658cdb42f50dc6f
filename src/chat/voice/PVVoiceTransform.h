#pragma once
#include <QString>

// Encodes a voice recording (WAVE from the recorder: 4096 header bytes, then 16-bit stereo
// frames at 8000 Hz) into a mono 8 kbit/s MP3 file beside it with LAME.
class PVVoiceTransform {
public:
    // The full path of the MP3 file (`path` + ".mp3"), or an empty text when the recording
    // cannot be read or the encoding fails; a failed encoding leaves no MP3 file behind.
    static QString stransformToMp3ByUrlWithUrl(const QString& path);
};
