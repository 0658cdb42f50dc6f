/*
 * Records 16-bit PCM sound into a WAVE file, pulling interleaved samples from a source. The source
 * is the media engine's microphone, or a WAVE file named by the VANTIRO_MIC_SOURCE setting and
 * replayed in real time. prepareToRecord() truncates the file and writes a header, and record()
 * starts the source. Each later currentTime(), updateMeters() or stop() pumps what the source has
 * gathered into the file and into per-channel peaks. stop() pumps one last time and rewrites the
 * header with the final data size, so the header matches the data only after recording stops.
 */
#include "platform/AudioRecorder.h"

#include <QtEndian>
#include <cmath>

#include "platform/MediaEngine.h"
#include "platform/MediaEngineFactory.h"
#include "platform/RepeatingTimer.h"
#include "platform/Settings.h"
#include "platform/WaveHeader.h"

namespace {
// Caps the data chunk of a source file, which is loaded whole into memory, at 64 MiB.
constexpr qint64 kMaxSourceBytes = 64 * 1024 * 1024;
// The power in decibels reported for a silent channel or an unknown one.
constexpr float kSilence = -160.0f;

// Sound read from a WAVE file and delivered in real time (the controlled clock in tests),
// converted to the recorder's rate and channels and repeated from the start at its end.
class WaveFileSource : public AudioRecorder::Source {
public:
    static std::unique_ptr<WaveFileSource> open(const QString& path, int rate, int channels,
                                                QString* error) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = "cannot read the sound source " + path;
            return nullptr;
        }
        WaveHeader::Layout layout;
        if (!WaveHeader::read(file, &layout, error)) return nullptr;
        if (layout.dataSize > kMaxSourceBytes) {
            *error = "sound source too long";
            return nullptr;
        }
        file.seek(layout.dataOffset);
        const QByteArray data = file.read(layout.dataSize);
        // Counts frames of 16-bit samples: a stereo chunk of 4000 bytes holds 1000 frames, and a
        // trailing partial frame is ignored.
        const qint64 frames = data.size() / (2 * layout.channels);
        if (frames == 0) {
            *error = "sound source holds no sound";
            return nullptr;
        }
        auto source = std::unique_ptr<WaveFileSource>(new WaveFileSource);
        source->data_ = data;
        source->layout_ = layout;
        source->frames_ = frames;
        source->rate_ = rate;
        source->channels_ = channels;
        return source;
    }

    bool start() override {
        startedAt_ = RepeatingTimer::monotonicSeconds();
        taken_ = 0;
        return true;
    }
    void stop() override {}

    QByteArray take() override {
        const double elapsed = RepeatingTimer::monotonicSeconds() - startedAt_;
        // The frames due at the recorder's rate since start(). A call within the same frame
        // returns nothing, and a long pause returns every missed frame at once.
        const qint64 due = qint64(std::floor(elapsed * rate_));
        QByteArray out;
        if (due <= taken_) return out;
        out.resize((due - taken_) * channels_ * 2);
        auto* samples = reinterpret_cast<qint16*>(out.data());
        const auto* source = reinterpret_cast<const qint16*>(data_.constData());
        for (qint64 frame = taken_; frame < due; ++frame) {
            // Takes the nearest earlier source frame at the source's rate, wrapping at the end so
            // the source repeats. With an 8000 Hz source read at 16000 Hz, frames 2 and 3 both
            // read source frame 1.
            const qint64 at = (frame * layout_.sampleRate / rate_) % frames_;
            for (int c = 0; c < channels_; ++c) {
                // Output channels beyond the source's repeat its last channel. A mono source fills
                // both channels of a stereo recording, and a stereo source recorded as mono gives
                // its first channel.
                const int from = qMin(c, layout_.channels - 1);
                *samples++ = qFromLittleEndian(source[at * layout_.channels + from]);
            }
        }
        taken_ = due;
        return out;
    }

private:
    QByteArray data_;
    WaveHeader::Layout layout_;
    qint64 frames_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    double startedAt_ = 0;
    qint64 taken_ = 0;
};

std::unique_ptr<AudioRecorder::Source> makeSource(int rate, int channels, QString* error) {
    const QString named = Settings::value("VANTIRO_MIC_SOURCE");
    // A named source file replaces the microphone and does not need the media engine.
    if (!named.isEmpty()) return WaveFileSource::open(named, rate, channels, error);
    MediaEngineFactory* engine = MediaEngine::factory();
    if (!engine) {
        *error = "no sound source: " + MediaEngine::errorString();
        return nullptr;
    }
    return engine->createMicrophoneSource(rate, channels, error);
}
}  // namespace

std::unique_ptr<AudioRecorder> AudioRecorder::create(const QString& path, const Format& format,
                                                     QString* error) {
    QString reason;
    const int rate = int(format.sampleRate);
    if (format.formatId != "lpcm" || format.bitDepth != 16 || format.channels < 1 ||
        format.channels > 2 || rate < 1000 || rate > 48000 || float(rate) != format.sampleRate) {
        reason = "unsupported recording format";
    } else if (auto source = makeSource(rate, format.channels, &reason)) {
        return std::unique_ptr<AudioRecorder>(new AudioRecorder(path, format, std::move(source)));
    }
    if (error) *error = reason;
    return nullptr;
}

AudioRecorder::AudioRecorder(const QString& path, const Format& format,
                             std::unique_ptr<Source> source)
    : path_(path), format_(format), source_(std::move(source)), file_(path) {
    // One slot per channel, with peaks starting at zero and powers at silence.
    peaks_.fill(0, format.channels);
    peakPowers_.fill(kSilence, format.channels);
}

AudioRecorder::~AudioRecorder() {
    stop();
}

bool AudioRecorder::prepareToRecord() {
    if (recording_) return true;
    if (file_.isOpen()) file_.close();
    // Truncating discards any earlier recording in the file.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate)) return false;
    framesWritten_ = 0;
    writeHeader();
    // The header written here gives an empty data size until stop() rewrites it.
    prepared_ = file_.error() == QFile::NoError;
    return prepared_;
}

bool AudioRecorder::record() {
    if (recording_) return true;
    if (!prepared_ && !prepareToRecord()) return false;
    if (!source_->start()) return false;
    startedAt_ = RepeatingTimer::monotonicSeconds();
    recording_ = true;
    // Cleared so that a record() after stop() prepares, and so truncates, the file again.
    prepared_ = false;
    return true;
}

void AudioRecorder::stop() {
    if (!recording_) return;
    // Frames gathered since the last pump are written before the source stops.
    pump();
    source_->stop();
    recording_ = false;
    writeHeader();
    file_.close();
}

double AudioRecorder::currentTime() {
    // After recording, the time comes from the frames written: 16000 frames at 8000 Hz give 2
    // seconds.
    if (!recording_) return double(framesWritten_) / format_.sampleRate;
    pump();
    // While recording, it is the time since record(), not the length of the frames written so far.
    return RepeatingTimer::monotonicSeconds() - startedAt_;
}

void AudioRecorder::updateMeters() {
    if (recording_) pump();
    for (int c = 0; c < peaks_.size(); ++c) {
        // The loudest sample since the last update in decibels against full scale: a peak of 16384
        // gives about -6 dB, and 32768 gives 0.
        peakPowers_[c] =
            peaks_[c] == 0 ? kSilence : float(20.0 * std::log10(double(peaks_[c]) / 32768.0));
        // Reset, so each update covers only the samples pumped since the one before.
        peaks_[c] = 0;
    }
}

float AudioRecorder::peakPowerForChannel(int channel) const {
    return channel >= 0 && channel < peakPowers_.size() ? peakPowers_[channel] : kSilence;
}

void AudioRecorder::pump() {
    const QByteArray frames = source_->take();
    if (frames.isEmpty()) return;
    const int channels = format_.channels;
    // Counts whole frames only; a partial frame at the end is neither metered nor written.
    const qint64 count = frames.size() / (2 * channels);
    if (metering_) {
        const auto* samples = reinterpret_cast<const qint16*>(frames.constData());
        for (qint64 i = 0; i < count * channels; ++i) {
            // Samples are interleaved, so the index modulo the channel count gives each sample's
            // channel.
            const int c = int(i % channels);
            peaks_[c] = qMax(peaks_[c], std::abs(int(samples[i])));
        }
    }
    file_.write(frames.constData(), count * 2 * channels);
    framesWritten_ += count;
}

void AudioRecorder::writeHeader() {
    // The position after the last data, which is restored so later writes append.
    const qint64 end = file_.pos();
    file_.seek(0);
    file_.write(WaveHeader::recordingHeader(int(format_.sampleRate), format_.channels,
                                            format_.bitDepth, framesWritten_ * 2 * format_.channels,
                                            kHeaderSize));
    // When nothing lies past the header, the position is left where the header write ended.
    if (end > kHeaderSize) file_.seek(end);
}
