#pragma once
#include <QImage>
#include <functional>

#include "platform/NavigationController.h"

// The device's image picker: a navigation stack whose first screen is the camera or the
// photo album. It reports the picture taken or chosen, or the user's cancel; whoever
// presented it dismisses it.
class ImagePickerController : public NavigationController {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1 };
    struct MediaInfo {
        QImage originalImage;
        // The square the user keeps when editing is allowed; null otherwise.
        QImage editedImage;
    };

    static bool isSourceTypeAvailable(SourceType type);

    explicit ImagePickerController(QObject* parent = nullptr);

    SourceType sourceType() const { return sourceType_; }
    // Sets the first screen; call before the picker is shown.
    void setSourceType(SourceType type);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

    std::function<void(ImagePickerController*, const MediaInfo&)> onFinishPicking;
    std::function<void(ImagePickerController*)> onCancel;

    // Called by the picker's screens.
    void finishPicking(const QImage& original);
    void cancel();

private:
    SourceType sourceType_ = SourceType::PhotoLibrary;
    bool allowsEditing_ = false;
};
