#pragma once
#include <QStringList>

// The record of the toasts a test was told. A toast stays about a second, which a busy
// machine may take to come back to the test, so `ui::toasts()` (Ui.h) reads this record:
// every toast shown since the test began or since `forgetToasts`, also those gone again.
namespace ui {
// Starts the record afresh: the next case of a table is told only its own toasts.
void forgetToasts();
// The texts of the toasts on screen now, oldest first.
QStringList toastsOnScreen();
// Keeps the record of the toasts shown, on every window; the test program's main calls it once.
void recordToasts();
}  // namespace ui
