#pragma once
#include <QImage>
#include <QLabel>
#include <QPointer>

#include "registration/WizardStepViewController.h"

// The picture steps of the wizard: a round 110-point picture with a camera badge under the
// question; a tap on it picks a photo from the camera or the album. "下一步" uploads the
// picture shown to the object storage and sends the object key it gets back in the step's
// field; a failed upload says "头像上传失败，请重试" and sends nothing.
class IconStepViewController : public WizardStepViewController {
    Q_OBJECT
public:
    explicit IconStepViewController(QObject* parent = nullptr);

    void setUI() override;

    QLabel* iconView() const { return iconView_; }
    QImage iconImage() const { return image_; }
    bool isUploading() const { return uploading_; }

    void choseIcon();
    void nextStep();

protected:
    virtual QString questionText() const = 0;
    // The picture shown before any pick, for a view of `pixels` (its size in the screen's
    // pixels).
    virtual QImage firstImage(const QSize& pixels) = 0;
    // The field that carries the object key, and where the record keeps it.
    virtual QString field() const = 0;
    virtual void storeKey(const QString& key) = 0;
    // Whether "下一步" is usable before a photo is picked.
    virtual bool usableWithoutPick() const = 0;
    bool hasUsableAnswer() const override { return picked_ || usableWithoutPick(); }

private:
    void showImage(const QImage& image);

    QPointer<QLabel> iconView_;
    QImage image_;
    bool uploading_ = false;
    bool picked_ = false;
};
