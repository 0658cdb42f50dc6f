/*
 * Wraps the default audio input as a recorder source. open checks the format, start begins
 * capture, take drains whatever bytes have arrived since the last call, and stop halts capture.
 */
#include "media/MicrophoneSource.h"

#include <QAudioSource>
#include <QMediaDevices>

std::unique_ptr<MicrophoneSource> MicrophoneSource::open(int sampleRate, int channels,
                                                         QString* error) {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // Refused when no input exists or the input cannot record 16-bit samples at the requested rate
    // and channel count.
    if (device.isNull() || !device.isFormatSupported(format)) {
        *error = "no audio input and no VANTIRO_MIC_SOURCE";
        return nullptr;
    }
    return std::unique_ptr<MicrophoneSource>(new MicrophoneSource(device, format));
}

MicrophoneSource::MicrophoneSource(const QAudioDevice& device, const QAudioFormat& format)
    : device_(device), format_(format) {}

MicrophoneSource::~MicrophoneSource() = default;

bool MicrophoneSource::start() {
    // Each start makes a fresh audio source and replaces any earlier one.
    input_ = std::make_unique<QAudioSource>(device_, format_);
    stream_ = input_->start();
    return stream_ != nullptr;
}

void MicrophoneSource::stop() {
    if (input_) input_->stop();
}

QByteArray MicrophoneSource::take() {
    return stream_ ? stream_->readAll() : QByteArray();
}
