#pragma once
#include <QLoggingCategory>

// The back ends' log category, "vantiro.backend" (defined in FileStore.cpp).
Q_DECLARE_LOGGING_CATEGORY(lcBackend)
