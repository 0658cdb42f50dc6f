/*
 * Reports why the program cannot start, both on standard error and in a message window that is
 * handed back to the caller.
 */
#include "platform/StartRefusal.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>

namespace {
// The side of the application's picture that the window shows beside the reason.
constexpr int kRefusalIconSide = 48;
}  // namespace

QMessageBox* showStartRefusal(const QString& reason) {
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    // Flushed at once, so the reason reaches the terminal even if the process ends soon after.
    std::fflush(stderr);
    auto* window = new QMessageBox(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                                   reason, QMessageBox::NoButton);
    window->addButton(QStringLiteral("好的"), QMessageBox::AcceptRole);
    const QIcon picture = QApplication::windowIcon();
    // Without a window icon, the window shows no picture, because the box was made with NoIcon.
    if (!picture.isNull()) window->setIconPixmap(picture.pixmap(kRefusalIconSide));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
