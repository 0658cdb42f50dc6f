#pragma once
#include <QString>

// Text toasts that float over everything and vanish by themselves.
class HUDTool {
public:
    // Shows `text` on the last window and removes it after `delay` seconds.
    static void showErrorOnTheWindow(const QString& text, double delay);
};
