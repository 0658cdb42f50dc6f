#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

#include "kits/ImagePickerController.h"

class ViewController;

// One picture from the camera or the album in a single call: an action sheet offers the
// sources that may be used, the device's image picker takes or chooses the picture, and a
// picture chosen from the album without editing is confirmed on ImgViewController first.
// The finish block gets the picture, or a null image when the user cancels in the picker.
class LMImagePicker : public QObject {
    Q_OBJECT
public:
    using FinishAction = std::function<void(const QImage& image)>;

    // The album is never offered when `allowPickFormPhone` is false.
    static void showImagePickerFromViewController(ViewController* viewController,
                                                  bool allowsEditing, bool allowPickFormPhone,
                                                  FinishAction finishAction);
    // The pick under way, or nullptr when none is.
    static LMImagePicker* current();
    static void resetForTesting();

    bool isFromCarm() const { return isFromCarm_; }

private:
    LMImagePicker() = default;
    void showImagePicker(ViewController* viewController, bool allowsEditing,
                         bool allowPickFormPhone, FinishAction finishAction);
    void actionSheetClicked(const QString& title);
    void presentPicker(ImagePickerController::SourceType source);
    void didFinishPickingMediaWithInfo(ImagePickerController* picker,
                                       const ImagePickerController::MediaInfo& info);
    void didCancel(ImagePickerController* picker);
    void showActionSheet(const QStringList& sources);
    // Ends the pick: the shared instance goes.
    void release();

    QPointer<ViewController> viewController_;
    FinishAction finishAction_;
    bool allowsEditing_ = false;
    bool isFromCarm_ = false;
};
