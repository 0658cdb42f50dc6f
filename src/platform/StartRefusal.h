#pragma once
#include <QString>

class QMessageBox;

// Tells the person who started the program why it does not go on: on standard error for a
// terminal, and in a message window for a desktop (the program has no window of its own
// yet), titled with the application's name and showing its window icon, with the one button
// "好的". The window deletes itself when it is closed, and with it the application's last
// window goes.
QMessageBox* showStartRefusal(const QString& reason);
