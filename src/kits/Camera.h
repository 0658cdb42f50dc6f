#pragma once
#include <QImage>
#include <QSize>

// The device's camera. It takes its pictures from the image file that the setting
// VANTIRO_CAMERA_SOURCE names; without a readable one the device has no camera.
namespace Camera {
bool isAvailable();
// The picture the camera sees now, or a null image when there is no camera.
QImage takePicture();
// What the camera sees, decoded no larger than fits `bounds`: its preview.
QImage preview(const QSize& bounds);
}  // namespace Camera
