/*
 * Gives the application its display name from kName and its windows the "logo" icon.
 */
#include "app/AppIdentity.h"

#include <QApplication>
#include <QIcon>

#include "services/AppImages.h"

void AppIdentity::install() {
    QApplication::setApplicationDisplayName(QString::fromUtf8(kName));
    QApplication::setWindowIcon(QIcon(AppImages::imageNamed("logo")));
}
