#include "platform/VideoFrameReader.h"

#include <QPointer>

#include "platform/MediaEngine.h"
#include "platform/MediaEngineFactory.h"

namespace VideoFrameReader {
void firstFrame(const QString& path, QObject* context, std::function<void(const QImage&)> done) {
    QPointer<QObject> guard(context);
    auto answer = [guard, done = std::move(done)](const QImage& frame) {
        if (guard && done) done(frame);
    };
    if (MediaEngineFactory* engine = MediaEngine::factory()) {
        engine->readFirstVideoFrame(path, kTimeoutMs, std::move(answer));
        return;
    }
    // Without the engine no file holds a decodable video; the answer still comes later.
    if (context)
        QMetaObject::invokeMethod(
            context, [answer] { answer(QImage()); }, Qt::QueuedConnection);
}
}  // namespace VideoFrameReader
