#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QString>

#include "platform/VideoFrameReader.h"
#include "support/Ui.h"

namespace videoframes {
// The first frame that VideoFrameReader answers for `path`, once it has answered (a failed
// expectation when it never does); `answeredLater` tells whether the answer came on a later
// turn of the event loop rather than at once.
inline QImage firstFrame(const QString& path, bool* answeredLater = nullptr) {
    bool answered = false;
    QImage frame(1, 1, QImage::Format_RGB32);
    QObject context;
    VideoFrameReader::firstFrame(path, &context, [&](const QImage& image) {
        answered = true;
        frame = image;
    });
    if (answeredLater) *answeredLater = !answered;
    EXPECT_TRUE(ui::waitUntil([&] { return answered; }, VideoFrameReader::kTimeoutMs + 2000));
    return frame;
}
}  // namespace videoframes
