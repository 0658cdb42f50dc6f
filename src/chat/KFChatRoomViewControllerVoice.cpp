// The chat room's hold-to-talk recording: the overlay while it runs (made with the first
// recording), and the recording encoded to MP3 on a worker and sent.
#include <QFutureWatcher>
#include <QUuid>
#include <QtConcurrent>
#include <optional>

#include "chat/KFChatRoomViewController.h"
#include "chat/input/KFChatRoomInputView.h"
#include "chat/voice/KFAudioManager.h"
#include "chat/voice/KFRecordIndicatorView.h"
#include "chat/voice/PVVoiceTransform.h"
#include "kits/ChatKit.h"
#include "platform/AudioPlayer.h"
#include "platform/BoundTo.h"
#include "platform/Screen.h"
#include "services/Look.h"

KFRecordIndicatorView* KFChatRoomViewController::recordOverlay() {
    if (indicatorView_) return indicatorView_;
    // The overlay joins the view only while a recording runs.
    const int w = Screen::width();
    const int h = Screen::height();
    indicatorView_ = new KFRecordIndicatorView();
    indicatorView_->setGeometry((w - 150) / 2, (h - 150 - look::kNavigationBarHeight) / 2, 150,
                                150);
    return indicatorView_;
}

void KFChatRoomViewController::changeButtonStatus(bool held) {
    chatInputView_->setRecordButtonHeld(held);
}

void KFChatRoomViewController::RecordBtnBegin() {
    changeButtonStatus(true);
    KFRecordIndicatorView* overlay = recordOverlay();
    overlay->setParent(view());
    overlay->show();
    overlay->raise();
    KFAudioManager& audio = KFAudioManager::sharedInstance();
    audio.setRecordUpdateImage(boundTo(overlay, [overlay] {
        overlay->updateImageWithPower(KFAudioManager::sharedInstance().pickMaxRecordPower());
    }));
    // At the time limit the recording is sent as a release on the button would send it; off
    // the button, where a release cancels, the release still chooses.
    audio.setRecordTimeOutAction(boundTo(this, [this] {
        if (recording_ && !fingerOffButton_) RecordBtnEnd();
    }));
    recording_ = true;
    fingerOffButton_ = false;
    audio.beginRecordWithFileName(QUuid::createUuid().toString(QUuid::WithoutBraces));
    audio.startTimer();
}

void KFChatRoomViewController::RecordBtnExit() {
    if (!recording_) return;
    fingerOffButton_ = true;
    indicatorView_->dragAction(true);
}

void KFChatRoomViewController::RecordBtnEnter() {
    if (!recording_) return;
    fingerOffButton_ = false;
    indicatorView_->dragAction(false);
}

void KFChatRoomViewController::cancelRecord() {
    if (!recording_) return;
    recording_ = false;
    indicatorView_->setParent(nullptr);
    indicatorView_->dragAction(false);
    changeButtonStatus(false);
    KFAudioManager::sharedInstance().endRecord();
}

void KFChatRoomViewController::RecordBtnEnd() {
    if (!recording_) return;
    recording_ = false;
    changeButtonStatus(false);
    indicatorView_->setParent(nullptr);
    indicatorView_->dragAction(false);
    KFAudioManager& audio = KFAudioManager::sharedInstance();
    const double seconds = audio.currentTime();
    audio.endRecord();
    if (seconds < 1.0) return;
    const QString recording = KFAudioManager::documentsPath(audio.audioFileName());
    if (recording.isEmpty()) return;
    const QString mp3Name = audio.audioFileName() + ".mp3";
    // The MP3 encoding takes a worker. A voice message goes only with its MP3 (a failed
    // conversion sends nothing), and it goes also when the room has closed meanwhile.
    auto* encoding = new QFutureWatcher<std::optional<QString>>(ChatKit::sharedInstance());
    connect(encoding, &QFutureWatcherBase::finished, encoding, [encoding, mp3Name] {
        encoding->deleteLater();
        if (const std::optional<QString> duration = encoding->result())
            sendAudio(mp3Name, *duration);
    });
    encoding->setFuture(QtConcurrent::run([recording]() -> std::optional<QString> {
        if (PVVoiceTransform::stransformToMp3ByUrlWithUrl(recording).isEmpty()) return std::nullopt;
        QString error;
        const auto player = AudioPlayer::create(recording, &error);
        return player ? QString::number(player->duration(), 'f', 0) : QString();
    }));
}

void KFChatRoomViewController::sendAudio(const QString& mp3Name, const QString& duration) {
    ChatKit::sharedInstance()->sendVoice(mp3Name, duration, {}, {});
}
