#pragma once
#include <functional>

class QWidget;

// Leaving a screen while its answer is held back, and letting the answer in before the event
// loop gets round to deleting the screen the user left, as when the answer comes in the same
// turn as the tap that left.
namespace ui {
// A tap as tapOnWindow() gives it, to the view on top at the widget's centre, after which the
// event loop runs what the tap posted except deletions: a screen the tap popped lives on.
void tapOnWindowKeepingDeletions(QWidget* widget);
// Pumps the event loop, deletions aside, until `condition` holds or `timeoutMs` passes.
bool waitUntilKeepingDeletions(const std::function<bool()>& condition, int timeoutMs = 5000);
// Pumps the event loop, deletions aside, until the request tool has no request in flight.
bool waitForRequestsKeepingDeletions(int timeoutMs = 5000);
}  // namespace ui
