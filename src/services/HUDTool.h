#pragma once
#include <QString>

// Text toasts that float over everything and vanish by themselves.
class HUDTool {
public:
    // How long a toast stays, in seconds, where a screen has no reason for another time.
    static constexpr double kToastSeconds = 1.0;

    // Shows `text` on the last window and removes it after `delay` seconds.
    static void showErrorOnTheWindow(const QString& text, double delay);
};
