/*
 * Builds the picker's navigation stack for the chosen source and turns the picture a screen hands
 * back into a MediaInfo for onFinishPicking, while cancel passes straight to onCancel; with no
 * handler set, nothing is reported.
 */
#include "kits/ImagePickerController.h"

#include <QPointer>

#include "kits/AlbumViewController.h"
#include "kits/Camera.h"
#include "kits/CameraViewController.h"

namespace {
// The largest centred square of the picture: what the editing frame keeps unless moved.
QImage centredSquare(const QImage& image) {
    // A 400×300 picture gives side 300, and the crop starts at (50, 0).
    const int side = std::min(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}
}  // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // The library always counts as available; any other type depends on the camera.
    return type == SourceType::PhotoLibrary || Camera::isAvailable();
}

ImagePickerController::ImagePickerController(QObject* parent)
    : NavigationController(nullptr, parent) {
    // Builds the first screen at once, so the stack holds a screen before any later call to
    // setSourceType.
    setSourceType(SourceType::PhotoLibrary);
}

void ImagePickerController::setSourceType(SourceType type) {
    sourceType_ = type;
    if (type == SourceType::Camera) {
        // Each call replaces the whole stack with a new first screen, and the camera screen shows
        // without the navigation bar.
        setViewControllers({new CameraViewController()});
        setNavigationBarHidden(true);
    } else {
        setViewControllers({new AlbumViewController()});
        setNavigationBarHidden(false);
    }
}

void ImagePickerController::finishPicking(const QImage& original) {
    // A null picture reports nothing, and without a handler the square is never cut.
    if (original.isNull() || !onFinishPicking) return;
    MediaInfo info;
    info.originalImage = original;
    if (allowsEditing_) info.editedImage = centredSquare(original);
    onFinishPicking(this, info);
}

void ImagePickerController::cancel() {
    if (onCancel) onCancel(this);
}
