#include "platform/VideoFrameReader.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/MediaBackend.h"

namespace VideoFrameReader {
void firstFrame(const QString& path, QObject* context, std::function<void(const QImage&)> done) {
    MediaBackend::choose();
    auto* player = new QMediaPlayer();
    auto* sink = new QVideoSink(player);
    player->setVideoSink(sink);
    QPointer<QObject> guard(context);
    auto finished = std::make_shared<bool>(false);
    auto finish = [player, guard, done, finished](const QImage& image) {
        if (*finished) return;
        *finished = true;
        player->stop();
        player->deleteLater();
        if (guard && done) done(image);
    };
    QObject::connect(sink, &QVideoSink::videoFrameChanged, player,
                     [finish](const QVideoFrame& frame) {
                         const QImage image = frame.toImage();
                         if (!image.isNull()) finish(image);
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [finish] { finish(QImage()); });
    QObject::connect(
        player, &QMediaPlayer::mediaStatusChanged, player,
        [finish](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia)
                finish(QImage());
        });
    QTimer::singleShot(kTimeoutMs, player, [finish] { finish(QImage()); });
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
}
}  // namespace VideoFrameReader
