#pragma once

// Qt Multimedia's back end: FFmpeg unless QT_MEDIA_BACKEND names another. (The GStreamer
// back end of Debian 12 crashes where GStreamer's base elements are missing.) Called before
// the first player, sink or device list is made.
namespace MediaBackend {
void choose();
}
