#pragma once
#include <QAudioDevice>
#include <QAudioFormat>
#include <memory>

#include "platform/AudioRecorder.h"

class QAudioSource;
class QIODevice;

// The machine's default audio input.
class MicrophoneSource : public AudioRecorder::Source {
public:
    // The default input delivering 16-bit frames at `sampleRate` with `channels`, or null
    // with the reason in `error` when there is none or it cannot record that format.
    static std::unique_ptr<MicrophoneSource> open(int sampleRate, int channels, QString* error);
    ~MicrophoneSource() override;

    bool start() override;
    void stop() override;
    QByteArray take() override;

private:
    MicrophoneSource(const QAudioDevice& device, const QAudioFormat& format);

    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSource> input_;
    QIODevice* stream_ = nullptr;
};
