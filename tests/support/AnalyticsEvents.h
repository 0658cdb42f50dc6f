#pragma once
#include <QStringList>

#include "kits/AnalyticsKit.h"

// The names of the analytics events recorded so far, oldest first.
inline QStringList eventNames() {
    QStringList names;
    for (const auto& e : AnalyticsKit::events()) names.append(e.name);
    return names;
}
