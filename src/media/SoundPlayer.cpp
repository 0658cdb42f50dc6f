#include "media/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

SoundPlayer::SoundPlayer(const QString& path, std::function<void(bool successfully)> finished)
    : finished_(std::move(finished)),
      media_(std::make_unique<QMediaPlayer>()),
      output_(std::make_unique<QAudioOutput>()) {
    media_->setAudioOutput(output_.get());
    QObject::connect(media_.get(), &QMediaPlayer::mediaStatusChanged, media_.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia) finished_(true);
                         if (status == QMediaPlayer::InvalidMedia) finished_(false);
                     });
    media_->setSource(QUrl::fromLocalFile(path));
}

SoundPlayer::~SoundPlayer() {
    // The owner is going: nothing the player does while it is torn down may reach it.
    media_->disconnect();
    media_->setAudioOutput(nullptr);
}

void SoundPlayer::play() {
    // Without an audio output the back end's render thread writes to no device and crashes:
    // the sound ends at once, unsuccessfully, as an unplayable file's does.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        QTimer::singleShot(0, media_.get(), [this] { finished_(false); });
        return;
    }
    media_->play();
}

void SoundPlayer::stop() {
    media_->stop();
}

double SoundPlayer::duration() const {
    return double(media_->duration()) / 1000.0;
}
