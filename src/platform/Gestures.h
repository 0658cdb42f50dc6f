#pragma once
#include <functional>

class QWidget;

// Tap and long-press recognisers for any view.
namespace Gestures {
void onTap(QWidget* view, std::function<void()> action);
void onLongPress(QWidget* view, std::function<void()> action);
}  // namespace Gestures
