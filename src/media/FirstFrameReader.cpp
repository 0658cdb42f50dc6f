/*
 * Decodes a file only far enough to get one picture. A player with no audio output plays into a
 * sink, and the first of a frame, an error, the media's end or the timeout finishes the read.
 */
#include "media/FirstFrameReader.h"

#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

namespace FirstFrameReader {
void read(const QString& path, int timeoutMs, std::function<void(const QImage& frame)> done) {
    auto* player = new QMediaPlayer();
    auto* sink = new QVideoSink(player);
    player->setVideoSink(sink);
    // Shared by all four triggers, so done runs once and any later trigger returns at once.
    auto finished = std::make_shared<bool>(false);
    auto finish = [player, done = std::move(done), finished](const QImage& image) {
        if (*finished) return;
        *finished = true;
        player->stop();
        // Deleted later rather than at once, because finish runs inside the player's own signals;
        // the sink goes with it as its child.
        player->deleteLater();
        if (done) done(image);
    };
    QObject::connect(sink, &QVideoSink::videoFrameChanged, player,
                     [finish](const QVideoFrame& frame) {
                         const QImage image = frame.toImage();
                         // A frame that converts to a null image is skipped, and the read waits
                         // for a usable one.
                         if (!image.isNull()) finish(image);
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [finish] { finish(QImage()); });
    QObject::connect(
        player, &QMediaPlayer::mediaStatusChanged, player,
        [finish](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia)
                finish(QImage());
        });
    // The player is the context object, so the timer is dropped once the player is deleted.
    QTimer::singleShot(timeoutMs, player, [finish] { finish(QImage()); });
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
}
}  // namespace FirstFrameReader
