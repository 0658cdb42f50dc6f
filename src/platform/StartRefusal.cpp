#include "platform/StartRefusal.h"

#include <QMessageBox>
#include <cstdio>

QMessageBox* showStartRefusal(const QString& reason) {
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    std::fflush(stderr);
    auto* window =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Vantiro"), reason, QMessageBox::Ok);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
