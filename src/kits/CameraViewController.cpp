/*
 * Builds the picker's camera screen: a preview label that a worker fills, and a bar with cancel
 * and shutter. The shutter disables itself and reads a picture on a worker. The result reaches the
 * picker only if shot_ still holds the count taken at that press. Cancel raises shot_, so a late
 * result is dropped, re-enables the shutter and cancels the picker.
 */
#include "kits/CameraViewController.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "kits/Camera.h"
#include "kits/ImagePickerController.h"
#include "platform/Label.h"
#include "platform/RunOnWorker.h"
#include "platform/Screen.h"

namespace {
// Null when the navigation controller is not an ImagePickerController; callers then do nothing.
ImagePickerController* pickerOf(ViewController* screen) {
    return qobject_cast<ImagePickerController*>(screen->navigationController());
}
}  // namespace

void CameraViewController::loadView() {
    auto* root = new QWidget();
    root->setObjectName("CameraView");
    root->setStyleSheet("#CameraView { background-color: black; }");
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(0);

    auto* preview = new Label(root);
    preview->setObjectName("CameraPreview");
    preview->setAlignment(Qt::AlignCenter);
    // What the camera sees is decoded aside at the preview's size; it shows when it is ready.
    const QSize previewSize(Screen::width(), Screen::height() - 120);
    runOnWorker(
        preview, [previewSize] { return Camera::preview(previewSize); },
        [preview](const QImage& seen) {
            // A null image, as when there is no camera, leaves the label empty.
            if (!seen.isNull()) preview->setPixmap(QPixmap::fromImage(seen));
        });
    layout->addWidget(preview, 1);

    auto* bar = new QWidget(root);
    bar->setFixedHeight(100);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(15, 0, 15, 0);
    auto* cancel = new QPushButton("取消", bar);
    cancel->setFlat(true);
    cancel->setStyleSheet("QPushButton { border: none; color: white; font-size: 16px; }");
    auto* shutter = new QPushButton("拍照", bar);
    shutter->setFixedSize(66, 66);
    shutter->setStyleSheet(
        "QPushButton { border: 4px solid #B0B0B0; border-radius: 33px; background: white; "
        "color: black; font-size: 13px; }");
    barLayout->addWidget(cancel);
    barLayout->addStretch();
    barLayout->addWidget(shutter);
    barLayout->addStretch();
    // Room as wide as the cancel button balances it, so the shutter sits centred between the two
    // stretches.
    barLayout->addSpacing(cancel->sizeHint().width());
    layout->addWidget(bar);

    connect(cancel, &QPushButton::clicked, this, [this, shutter] {
        // A picture still being read is dropped: the user cancelled.
        shutter->setEnabled(true);
        ++shot_;
        if (auto* picker = pickerOf(this)) picker->cancel();
    });
    connect(shutter, &QPushButton::clicked, this, [this, shutter] {
        // The picture is read aside; the shutter takes no second one meanwhile.
        shutter->setEnabled(false);
        runOnWorker(this, &Camera::takePicture,
                    [this, shutter, shot = ++shot_](const QImage& picture) {
                        // A dropped result leaves the shutter alone; the cancel has already
                        // re-enabled it.
                        if (shot != shot_) return;
                        shutter->setEnabled(true);
                        if (auto* picker = pickerOf(this)) picker->finishPicking(picture);
                    });
    });
    setView(root);
}
