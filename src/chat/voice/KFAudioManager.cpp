/*
 * Drives one recorder, one timer and one player, shared through a single instance. A recording is
 * prepared and started, ticked by the timer for level updates and the time limit, and stopped by
 * endRecord, which the limit also calls. Playback first switches the audio session away from
 * recording.
 */
#include "chat/voice/KFAudioManager.h"

#include "kits/ChatMessage.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/AudioSession.h"
#include "platform/Home.h"
#include "platform/LogCategories.h"
#include "platform/RepeatingTimer.h"
#include "platform/SafePath.h"
#include "platform/SingleInstance.h"

Q_LOGGING_CATEGORY(lcChat, "vantiro.chat")

KFAudioManager& KFAudioManager::sharedInstance() {
    return *SingleInstance<KFAudioManager>::get([] { return new KFAudioManager(); });
}

void KFAudioManager::resetForTesting() {
    SingleInstance<KFAudioManager>::reset();
}

KFAudioManager::~KFAudioManager() = default;

QString KFAudioManager::documentsPath(const QString& name) {
    // Only a name that SafePath::component leaves unchanged is joined to Documents; any other
    // gives an empty path, which the callers treat as no file.
    return SafePath::component(name) == name ? SafePath::inside(Home::documents(), name)
                                             : QString();
}

void KFAudioManager::beginRecordWithFileName(const QString& name) {
    QString error;
    if (!AudioSession::sharedInstance().setCategory(AudioSession::Category::Record, &error)) {
        qCInfo(lcChat) << "no recording:" << error;
        endRecord();
        recorder_.reset();
        return;
    }
    prepareAudioRecordWithFileName(name);
    if (recorder_ && !recorder_->record()) qCInfo(lcChat) << "recorder did not start";
}

void KFAudioManager::prepareAudioRecordWithFileName(const QString& name) {
    // Stops any running recording and timer before the old recorder is replaced.
    endRecord();
    audioFileName_ = name;
    recorder_.reset();
    const QString path = documentsPath(name);
    if (path.isEmpty()) return;
    QString error;
    AudioRecorder::Format format;
    recorder_ = AudioRecorder::create(path, format, &error);
    if (!recorder_) {
        qCInfo(lcChat) << "no recorder:" << error;
        return;
    }
    // Metering has to be on for pickMaxRecordPower's meter readings.
    recorder_->setMeteringEnabled(true);
    recorder_->prepareToRecord();
}

void KFAudioManager::startTimer() {
    recordTimer_ = std::make_unique<RepeatingTimer>(0.5, [this] { updateRecordWithTimer(); });
    recordTimer_->fireNowAndRepeat();
}

void KFAudioManager::updateRecordWithTimer() {
    if (currentTime() > kTimeLimit) {
        endRecord();
        if (recordTimeOutAction_) recordTimeOutAction_();
    } else if (recordUpdateImage_) {
        recordUpdateImage_();
    }
}

void KFAudioManager::endRecord() {
    if (recorder_ && recorder_->isRecording()) recorder_->stop();
    // The timer may be the caller: it goes once its tick has returned.
    if (recordTimer_) {
        recordTimer_->pause();
        // Releasing empties the pointer at once, so later calls skip this block, while the event
        // loop deletes the object afterwards.
        recordTimer_.release()->deleteLater();
    }
}

float KFAudioManager::pickMaxRecordPower() {
    // With no recorder, -160 dB is returned, which levelForPower still maps to level 1.
    if (!recorder_) return -160.0f;
    recorder_->updateMeters();
    return recorder_->peakPowerForChannel(0);
}

double KFAudioManager::currentTime() {
    return recorder_ ? recorder_->currentTime() : 0.0;
}

void KFAudioManager::playRecordWithMessage(const ChatMessage& message) {
    const QString text = message.text;
    AudioSession& session = AudioSession::sharedInstance();
    // Only a recording session is switched to playback, and this happens even when the message has
    // no name to play.
    if (session.category() == AudioSession::Category::Record)
        session.setCategory(AudioSession::Category::Playback);
    if (text.isEmpty()) return;
    QString error;
    const QString path = documentsPath(text);
    player_ = path.isEmpty() ? nullptr : AudioPlayer::create(path, &error);
    if (!player_) {
        qCInfo(lcChat) << "voice message not played:" << error;
        return;
    }
    player_->prepareToPlay();
    player_->play();
}
