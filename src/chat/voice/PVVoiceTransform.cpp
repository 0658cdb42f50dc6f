/*
 * Converts a recorder file into an MP3 beside it. It skips a fixed header, reads 16-bit sample
 * pairs in blocks and feeds them to a LAME encoder set for 8000 Hz mono at 8 kbit/s. Each block's
 * encoded bytes go to a QSaveFile, and a final flush pass ends the input before the commit. Any
 * failure after the output is opened cancels the write.
 */
#include "chat/voice/PVVoiceTransform.h"

#include <lame/lame.h>

#include <QFile>
#include <QSaveFile>
#include <memory>

#include "platform/LogCategories.h"

namespace {
// Bytes skipped before the first frame; a file no longer than this gives only the flush output.
constexpr qint64 kRecorderHeader = 4096;
// Each frame is two 16-bit samples (4 bytes), so one read asks for up to 32768 bytes into the
// kFrames * 2 shorts.
constexpr int kFrames = 8192;
// Passed as the room LAME may fill per call; if the output does not fit, the call returns a
// negative value.
constexpr int kMp3Size = 8192;

// Closes the encoder on every return path once lame_init has succeeded.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
}  // namespace

QString PVVoiceTransform::stransformToMp3ByUrlWithUrl(const QString& path) {
    if (path.isEmpty()) return {};
    QString output = path + ".mp3";
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        qCInfo(lcChat) << "recording cannot be read:" << input.errorString();
        return {};
    }
    input.seek(kRecorderHeader);

    QSaveFile mp3(output);
    if (!mp3.open(QIODevice::WriteOnly)) {
        qCWarning(lcChat) << "MP3 file cannot be written:" << mp3.errorString();
        return {};
    }
    // Every setter must come before lame_init_params, which fixes the settings for encoding.
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) return {};
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), 8000);
    lame_set_brate(lame.get(), 8);
    lame_set_mode(lame.get(), MONO);
    lame_set_quality(lame.get(), 2);
    if (lame_init_params(lame.get()) < 0) {
        qCWarning(lcChat) << "encoder refused its parameters";
        return {};
    }

    static_assert(sizeof(short) == 2);
    std::unique_ptr<short[]> pcm(new short[kFrames * 2]);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kMp3Size]);
    for (;;) {
        const qint64 read = input.read(reinterpret_cast<char*>(pcm.get()), qint64(kFrames) * 4);
        // A read error (-1) or end of input gives 0 frames, which selects the flush; a trailing 1
        // to 3 bytes are dropped, e.g. 10 bytes read give 2 frames.
        const int frames = read > 0 ? int(read / 4) : 0;
        const int bytes = frames > 0 ? lame_encode_buffer_interleaved(lame.get(), pcm.get(), frames,
                                                                      buffer.get(), kMp3Size)
                                     : lame_encode_flush(lame.get(), buffer.get(), kMp3Size);
        if (bytes < 0) {
            qCWarning(lcChat) << "encoder failed with" << bytes;
            mp3.cancelWriting();
            return {};
        }
        // LAME may return 0 bytes while it buffers; writing 0 bytes still passes this check.
        if (mp3.write(reinterpret_cast<const char*>(buffer.get()), bytes) != bytes) {
            qCWarning(lcChat) << "MP3 file cannot be written:" << mp3.errorString();
            mp3.cancelWriting();
            return {};
        }
        // Only the flush pass ends the loop, after its bytes are written.
        if (frames == 0) break;
    }
    // Until the commit the output exists only as a temporary file.
    if (!mp3.commit()) {
        qCWarning(lcChat) << "MP3 file cannot be written:" << mp3.errorString();
        return {};
    }
    return output;
}
