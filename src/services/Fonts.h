#pragma once
#include <QFont>

// The system font at a size in points (1 point is one device-independent pixel).
namespace Fonts {
QFont systemFont(int size);
QFont boldSystemFont(int size);
}  // namespace Fonts
