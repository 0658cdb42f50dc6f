#pragma once
// What the task detail's files share: its texts of failure and the bottom bar's height.
#include <QString>

#include "platform/JsonValue.h"
#include "services/HUDTool.h"

namespace orderdetail {
constexpr int kBottomBarHeight = 50;

inline QString connectionError() {
    return QStringLiteral("连接服务器错误！请检查网络后重试！");
}

inline qint64 number(const QString& text) {
    return JsonValue::integerValue(text);
}

inline void toast(const QString& text) {
    HUDTool::showErrorOnTheWindow(text, 1.0);
}
}  // namespace orderdetail
