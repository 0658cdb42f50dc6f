#pragma once
#include <QImage>
#include <QString>
#include <functional>

// Plays a video file into a video sink until its first frame arrives.
namespace FirstFrameReader {
// `done` runs once, later, on the GUI thread: with the first frame, or with a null image when
// the file holds no decodable video or nothing came within `timeoutMs`.
void read(const QString& path, int timeoutMs, std::function<void(const QImage& frame)> done);
}  // namespace FirstFrameReader
