#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AudioPlayer;
struct ChatMessage;
class AudioRecorder;
class RepeatingTimer;

// The chat's one recorder and player: records a voice message into Documents under a
// given name with a 60-second limit, reports the input level, and plays voice messages.
class KFAudioManager : public QObject {
    Q_OBJECT
public:
    // Seconds after which a recording is stopped, at the next tick.
    static constexpr double kTimeLimit = 60.0;

    static KFAudioManager& sharedInstance();
    static void resetForTesting();
    ~KFAudioManager() override;

    // Sets the session to recording and starts recording into Documents/<name>. When the
    // session refuses, nothing is recorded and no earlier recorder is kept.
    void beginRecordWithFileName(const QString& name);
    void prepareAudioRecordWithFileName(const QString& name);
    // Ticks at once and then every 0.5 s while recording.
    void startTimer();
    void updateRecordWithTimer();
    // Stops the recorder and the timer; safe when nothing records.
    void endRecord();
    // Peak power of the left channel in decibels.
    float pickMaxRecordPower();
    // Seconds recorded by the current or last recorder (0 when there is none).
    double currentTime();

    // Plays the voice file Documents/<text> of the message; an empty or unplayable name
    // plays nothing and releases the previous player.
    void playRecordWithMessage(const ChatMessage& message);

    std::function<void()> RecordTimeOutAction() const { return recordTimeOutAction_; }
    void setRecordTimeOutAction(std::function<void()> action) {
        recordTimeOutAction_ = std::move(action);
    }
    std::function<void()> recordUpdateImage() const { return recordUpdateImage_; }
    void setRecordUpdateImage(std::function<void()> action) {
        recordUpdateImage_ = std::move(action);
    }
    AudioRecorder* recorder() const { return recorder_.get(); }
    AudioPlayer* player() const { return player_.get(); }
    QString audioFileName() const { return audioFileName_; }
    void setAudioFileName(const QString& name) { audioFileName_ = name; }
    // The full path of Documents/<name>, or an empty text for a name that is not one
    // plain file name.
    static QString documentsPath(const QString& name);

private:
    KFAudioManager() = default;

    std::unique_ptr<RepeatingTimer> recordTimer_;
    std::unique_ptr<AudioRecorder> recorder_;
    std::unique_ptr<AudioPlayer> player_;
    QString audioFileName_;
    std::function<void()> recordTimeOutAction_;
    std::function<void()> recordUpdateImage_;
};
