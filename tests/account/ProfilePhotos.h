#pragma once
#include <QColor>
#include <QImage>
#include <QSettings>
#include <QSize>

#include "shell/LMImagePicker.h"
#include "support/Ui.h"

// The camera of the tests: a picture file the camera screen hands out when its shutter is
// pressed.
namespace profilephotos {
inline void useCamera(const QString& homePath, const QColor& color = Qt::blue,
                      const QSize& size = QSize(160, 120)) {
    const QString path = homePath + "/camera.png";
    QImage shot(size, QImage::Format_RGB32);
    shot.fill(color);
    shot.save(path);
    QSettings(homePath + "/vantiro.ini", QSettings::IniFormat)
        .setValue("VANTIRO_CAMERA_SOURCE", path);
}

// "拍照" in the action sheet, then the camera's shutter (also titled "拍照"); done once the
// camera has handed its picture over.
inline bool takePhoto(QWidget* window) {
    QWidget* sheetButton = ui::findByText(window, "拍照");
    if (!sheetButton) return false;
    ui::tap(sheetButton);
    QWidget* shutter = nullptr;
    if (!ui::waitUntil([&] { return (shutter = ui::findByText(window, "拍照")) != nullptr; }))
        return false;
    ui::tap(shutter);
    return ui::waitUntil([] { return LMImagePicker::current() == nullptr; });
}
}  // namespace profilephotos
