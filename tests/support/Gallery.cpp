#include "support/Gallery.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include "support/ClearButton.h"
#include "support/Ui.h"

namespace {
// A line edit's clear button fades in over a moment once the edit has a text, and out once
// it is empty; a shot waits for the fades' ends, or it would catch the button half-faded
// at a point that depends on the machine's speed.
bool clearButtonsSettled(const QWidget* widget) {
    for (const QLineEdit* edit : widget->findChildren<QLineEdit*>()) {
        const QToolButton* button = clearButtonOf(edit);
        if (button && button->property("opacity").toReal() != (edit->text().isEmpty() ? 0 : 1))
            return false;
    }
    return true;
}
}  // namespace

QString saveToGallery(QWidget* widget, const QString& name) {
    if (!widget) return QString();
    QString dir = qEnvironmentVariable("VANTIRO_GALLERY_DIR");
    if (dir.isEmpty()) dir = QStringLiteral(VANTIRO_GALLERY_DIR);
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    if (!ui::waitUntil([widget] { return clearButtonsSettled(widget); })) return QString();
    return widget->grab().save(path) ? path : QString();
}
