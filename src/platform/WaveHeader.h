#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// RIFF/WAVE headers: reading the layout of a 16-bit PCM file, and writing the header of a
// recording whose samples begin at a fixed offset (a "JUNK" chunk fills the gap).
namespace WaveHeader {
struct Layout {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    qint64 dataOffset = 0;
    qint64 dataSize = 0;
    // Seconds of sound in the data chunk.
    double duration() const;
};

// The layout of the WAVE file read from `device`; false, with the reason, when it is not
// a WAVE file of integer PCM. A data chunk longer than the file is cut to what is there.
bool read(QIODevice& device, Layout* layout, QString* error);

// A header of exactly `headerSize` bytes (44, or 52 and more) for `dataSize` bytes of
// samples.
QByteArray recordingHeader(int sampleRate, int channels, int bitsPerSample, qint64 dataSize,
                           qint64 headerSize);
}  // namespace WaveHeader
