#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// The first frame of a video file, decoded by the media engine (see MediaEngine) off the
// caller's path: the answer comes later on the GUI thread, a null image when the file holds
// no decodable video, nothing came within the time-out or the engine cannot be loaded.
namespace VideoFrameReader {
constexpr int kTimeoutMs = 3000;
// `done` runs once, while `context` lives.
void firstFrame(const QString& path, QObject* context, std::function<void(const QImage&)> done);
}  // namespace VideoFrameReader
