/*
 * Runs one picture pick at a time through a shared instance made on first use. The static entry
 * point stores the caller's screen, finish block and editing flag, then shows an action sheet of
 * the usable sources. The chosen source opens an ImagePickerController whose callbacks come back
 * to this object. Every end of a pick (cancel on the sheet, cancel in the picker, a taken or
 * confirmed picture) goes through release. A new call while a pick is under way reuses the same
 * instance and overwrites its screen, block and flag.
 */
#include "shell/LMImagePicker.h"

#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Singletons.h"
#include "platform/Window.h"
#include "shell/ImgViewController.h"

namespace {
const char* kCamera = "拍照";
const char* kAlbum = "从相册选择";
const char* kCancel = "取消";

// The function-local static keeps the pointer null until the first pick, and returning a reference
// lets release clear it.
LMImagePicker*& instance() {
    static LMImagePicker* value = nullptr;
    return value;
}
}  // namespace

void LMImagePicker::showImagePickerFromViewController(ViewController* viewController,
                                                      bool allowsEditing, bool allowPickFormPhone,
                                                      FinishAction finishAction) {
    // The reset hook is registered each time a new instance is made, which includes the first call
    // after a release.
    if (!instance()) {
        instance() = new LMImagePicker();
        Singletons::registerReset(&LMImagePicker::resetForTesting);
    }
    instance()->showImagePicker(viewController, allowsEditing, allowPickFormPhone,
                                std::move(finishAction));
}

LMImagePicker* LMImagePicker::current() {
    return instance();
}

void LMImagePicker::resetForTesting() {
    if (LMImagePicker* picker = instance()) picker->release();
}

void LMImagePicker::release() {
    // Only the instance the shared pointer names clears it, so an older object cannot drop a newer
    // pick. deleteLater lets the calling callback return before the object goes.
    if (instance() != this) return;
    instance() = nullptr;
    deleteLater();
}

void LMImagePicker::showImagePicker(ViewController* viewController, bool allowsEditing,
                                    bool allowPickFormPhone, FinishAction finishAction) {
    viewController_ = viewController;
    finishAction_ = std::move(finishAction);
    allowsEditing_ = allowsEditing;
    // The camera is listed only when the device reports it. With neither source, the sheet holds
    // only the cancel entry.
    QStringList sources;
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        sources.append(kCamera);
    if (allowPickFormPhone) sources.append(kAlbum);
    showActionSheet(sources);
}

void LMImagePicker::showActionSheet(const QStringList& sources) {
    // Every entry, cancel included, shares this one handler, which tells the entries apart by
    // title. boundTo ties the handler to this object.
    const auto clicked =
        boundTo(this, [this](int, const QString& title) { actionSheetClicked(title); });
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    for (const QString& source : sources)
        sheet->addAction(source, AlertController::ActionStyle::Default, clicked);
    sheet->addAction(kCancel, AlertController::ActionStyle::Cancel, clicked);
    sheet->show(Application::shared().keyWindow());
}

void LMImagePicker::actionSheetClicked(const QString& title) {
    if (title == kCamera) {
        isFromCarm_ = true;
        presentPicker(ImagePickerController::SourceType::Camera);
    } else if (title == kAlbum) {
        isFromCarm_ = false;
        presentPicker(ImagePickerController::SourceType::PhotoLibrary);
    } else {
        release();
    }
}

void LMImagePicker::presentPicker(ImagePickerController::SourceType source) {
    // If the caller's screen has been destroyed, the QPointer is null and nothing is presented.
    if (!viewController_) return;
    auto* picker = new ImagePickerController();
    picker->setSourceType(source);
    picker->setAllowsEditing(allowsEditing_);
    picker->onFinishPicking = boundTo(
        this, [this](ImagePickerController* p, const ImagePickerController::MediaInfo& info) {
            didFinishPickingMediaWithInfo(p, info);
        });
    picker->onCancel = boundTo(this, [this](ImagePickerController* p) { didCancel(p); });
    viewController_->presentViewController(picker, true);
}

void LMImagePicker::didFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                  const ImagePickerController::MediaInfo& info) {
    const QImage original = info.originalImage;
    // Edited picks and camera shots finish at once. The edited image is used when the picker
    // supplies one; otherwise the original is used.
    if (allowsEditing_ || isFromCarm_) {
        const QImage result = info.editedImage.isNull() ? original : info.editedImage;
        if (finishAction_) finishAction_(result);
        picker->dismissViewController(true);
        release();
        return;
    }
    auto* confirm = new ImgViewController();
    confirm->setImage(original);
    // The confirm callback may run after this object or the picker is gone, so it holds QPointers.
    // It checks each pointer before use and checks self again after the finish block.
    const QPointer<LMImagePicker> self(this);
    const QPointer<ImagePickerController> pickerGuard(picker);
    confirm->setSureCallBack([self, pickerGuard, original] {
        if (self && self->finishAction_) self->finishAction_(original);
        if (pickerGuard) pickerGuard->dismissViewController(true);
        if (self) self->release();
    });
    picker->pushViewController(confirm, true);
}

void LMImagePicker::didCancel(ImagePickerController* picker) {
    // A cancel in the picker reports a null QImage, while a cancel on the action sheet reports
    // nothing.
    if (finishAction_) finishAction_(QImage());
    picker->dismissViewController(true);
    release();
}
