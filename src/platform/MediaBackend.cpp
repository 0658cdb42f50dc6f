/*
 * Sets QT_MEDIA_BACKEND to ffmpeg unless the variable is already set and non-empty.
 */
#include "platform/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace MediaBackend {
void choose() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArray("ffmpeg"));
}
}  // namespace MediaBackend
