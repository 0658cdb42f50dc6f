#include "support/Gallery.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString saveToGallery(QWidget* widget, const QString& name) {
    if (!widget) return QString();
    QString dir = qEnvironmentVariable("VANTIRO_GALLERY_DIR");
    if (dir.isEmpty()) dir = QStringLiteral(VANTIRO_GALLERY_DIR);
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    return widget->grab().save(path) ? path : QString();
}
