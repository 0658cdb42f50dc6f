#pragma once
#include <QString>

class ProgressHUD;
class QWidget;

// A spinner with a text over a view, or over the last window.
class HUDView {
public:
    static ProgressHUD* showMessage(const QString& text, QWidget* view = nullptr);
    static void hideHUD(QWidget* view = nullptr);
};
