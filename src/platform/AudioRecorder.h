#pragma once
#include <QFile>
#include <QObject>
#include <QString>
#include <memory>

// Records linear PCM into a WAVE file whose samples begin at byte 4096. The sound comes
// from the WAVE file that the setting VANTIRO_MIC_SOURCE names (played in a loop, as if
// spoken into the microphone; it makes recordings repeatable), else from the machine's
// audio input through the media engine (see MediaEngine).
class AudioRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kHeaderSize = 4096;

    struct Format {
        QString formatId = QStringLiteral("lpcm");
        float sampleRate = 8000.0f;
        int bitDepth = 16;
        int channels = 2;
    };

    // Where the sound comes from; made for each recorder.
    class Source {
    public:
        virtual ~Source() = default;
        // Starts delivering; false when it cannot.
        virtual bool start() = 0;
        virtual void stop() = 0;
        // Frames (interleaved 16-bit samples in the recorder's format) due since the start
        // and not yet taken.
        virtual QByteArray take() = 0;
    };

    // A recorder writing to `path`, or null with the reason in `error` when the format is
    // not one this recorder writes or no sound source is there.
    static std::unique_ptr<AudioRecorder> create(const QString& path, const Format& format,
                                                 QString* error);
    ~AudioRecorder() override;

    QString path() const { return path_; }
    void setMeteringEnabled(bool enabled) { metering_ = enabled; }
    bool isMeteringEnabled() const { return metering_; }
    // Creates the file with its header; false when it cannot be written.
    bool prepareToRecord();
    // Starts (preparing first when needed); false when recording cannot start.
    bool record();
    // Writes what is left and completes the file's header. Safe to call at any time.
    void stop();
    bool isRecording() const { return recording_; }
    // Seconds recorded: while recording, the time since it began; after stop, the length of
    // the recording.
    double currentTime();
    // Takes in the sound due so far and measures its peaks.
    void updateMeters();
    // Peak power of the channel since the last meter update, in decibels (0 is full scale,
    // -160 silence).
    float peakPowerForChannel(int channel) const;

private:
    AudioRecorder(const QString& path, const Format& format, std::unique_ptr<Source> source);
    void pump();
    void writeHeader();

    QString path_;
    Format format_;
    std::unique_ptr<Source> source_;
    QFile file_;
    bool prepared_ = false;
    bool recording_ = false;
    bool metering_ = false;
    qint64 framesWritten_ = 0;
    double startedAt_ = 0;
    QList<int> peaks_;
    QList<float> peakPowers_;
};
