/*
 * Audio helpers for tests. writeTone synthesises a sine tone as 16-bit PCM behind a WAVE header.
 * decodeMp3 runs LAME's decoder over a file, keeping the left channel's samples and the format
 * from the last parsed header. rms gives the loudness of samples as a fraction of full scale.
 */
#include "support/TestSounds.h"

#include <lame/lame.h>

#include <QFile>
#include <cmath>
#include <vector>

#include "platform/WaveHeader.h"

namespace testSounds {
bool writeTone(const QString& path, double seconds, double frequency, int sampleRate, int channels,
               double amplitude) {
    // The frame count is truncated: 0.5 s at 44100 Hz gives 22050 frames. Each frame holds one
    // 2-byte sample per channel, and every channel gets the same value.
    const qint64 frames = qint64(seconds * sampleRate);
    QByteArray data(int(frames * channels * 2), '\0');
    auto* samples = reinterpret_cast<qint16*>(data.data());
    for (qint64 i = 0; i < frames; ++i) {
        // The peak is amplitude × 32767, so an amplitude of 1 reaches the 16-bit maximum.
        const double value = amplitude * 32767.0 * std::sin(2 * M_PI * frequency * i / sampleRate);
        for (int c = 0; c < channels; ++c) samples[i * channels + c] = qint16(std::lround(value));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(WaveHeader::recordingHeader(sampleRate, channels, 16, data.size(), 44));
    file.write(data);
    return true;
}

bool decodeMp3(const QString& path, Decoded* decoded) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray mp3 = file.readAll();
    hip_t hip = hip_decode_init();
    mp3data_struct info{};
    // Fed in pieces; after each piece the decoder gives one frame per call (at most 1152
    // samples a channel) until it needs more.
    std::vector<short> left(1152 * 2), right(1152 * 2);
    bool any = false;
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(mp3.data()));
    constexpr qsizetype kPiece = 512;
    for (qsizetype offset = 0; offset < mp3.size(); offset += kPiece) {
        const size_t length = size_t(qMin(kPiece, mp3.size() - offset));
        // Each piece is handed to the decoder once. The inner loop then drains the frames it
        // buffered by calling again with no new input.
        int n = hip_decode1_headers(hip, bytes + offset, length, left.data(), right.data(), &info);
        while (n > 0) {
            for (int i = 0; i < n; ++i) decoded->left.append(left[size_t(i)]);
            n = hip_decode1_headers(hip, nullptr, 0, left.data(), right.data(), &info);
        }
        // A negative result is a decode error, and feeding stops there.
        if (n < 0) break;
        if (info.header_parsed) {
            decoded->channels = info.stereo;
            decoded->sampleRate = info.samplerate;
            any = true;
        }
    }
    hip_decode_exit(hip);
    return any;
}

double rms(const QList<short>& samples) {
    if (samples.isEmpty()) return 0;
    double sum = 0;
    for (short s : samples) sum += double(s) * s;
    // Dividing by 32768 scales to full scale: a constant 16384 gives 0.5.
    return std::sqrt(sum / samples.size()) / 32768.0;
}
}  // namespace testSounds
