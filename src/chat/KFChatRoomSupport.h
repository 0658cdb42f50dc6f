#pragma once
// What the chat room's files share: the input bar's height, the chrome above and below the
// table, the waiting state's text and how long a toast stays.
#include <QString>

#include "services/Look.h"

namespace chatroom {
constexpr int kBarHeight = 50;
// The navigation bar and the input bar together.
constexpr int kChrome = look::kNavigationBarHeight + kBarHeight;
constexpr double kToastSeconds = 2.0;

inline QString waitingText() {
    return QStringLiteral("等待连接");
}
}  // namespace chatroom
