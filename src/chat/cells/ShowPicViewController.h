#pragma once
#include <QImage>
#include <QString>

#include "platform/ViewController.h"

class FitImageView;

// One chat picture full-screen on black: a tap closes it, a long press offers to save the
// picture to the photo album.
class ShowPicViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    QString picName() const { return picName_; }
    // A path below Documents for a picture of the device, else a web address.
    void setPicName(const QString& name) { picName_ = name; }
    QString picType() const { return picType_; }
    // "0" for a picture of the device, anything else for a remote one.
    void setPicType(const QString& type) { picType_ = type; }
    QImage image() const { return image_; }
    // Shown while a remote picture loads.
    void setImage(const QImage& image) { image_ = image; }
    FitImageView* bigImageView() const { return bigImageView_; }

    void viewDidLoad() override;
    void tapAction();
    void longPressAction();
    void alertViewClickedButtonAtIndex(int index);

private:
    bool isLocal() const { return picType_ == "0"; }
    QString localPath() const;
    void saveRemotePicture() const;

    QString picName_;
    QString picType_;
    QImage image_;
    FitImageView* bigImageView_ = nullptr;
};
