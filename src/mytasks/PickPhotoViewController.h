#pragma once
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>

#include "mytasks/PickPhotoViewControllerDelegate.h"
#include "mytasks/WidgetModel.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"
#include "services/ProgressHUD.h"

class FitImageView;

class QPushButton;
class WidgetView;

// A proof photo that was already uploaded, full screen on a dark ground and zoomable up to
// twice its fitted size, with "返回" to close and "重拍" to retake it. A retake takes a
// new photo (from the album too when the widget allows it), draws the time and the device's
// address onto it when the widget asks for the watermark, uploads it, shows it and tells
// the delegate. The screen stays open after a retake.
class PickPhotoViewController : public ViewController, public ScrollViewDelegate {
    Q_OBJECT
public:
    explicit PickPhotoViewController(QObject* parent = nullptr) : ViewController(parent) {}
    // The busy overlay lies over the window: it goes with the screen, also while an upload
    // runs.
    ~PickPhotoViewController() override;

    QImage image() const { return image_; }
    void setImage(const QImage& image) { image_ = image; }
    bool allowFromPhone() const { return allowFromPhone_; }
    void setAllowFromPhone(bool allow) { allowFromPhone_ = allow; }
    bool isShowMark() const { return isShowMark_; }
    void setIsShowMark(bool show) { isShowMark_ = show; }
    // The form's view of the widget and its definition, handed back unchanged.
    WidgetView* widgetView() const { return widgetView_; }
    void setWidgetView(WidgetView* view) { widgetView_ = view; }
    const WidgetModel& widgetModel() const { return widgetModel_; }
    void setWidgetModel(const WidgetModel& model) { widgetModel_ = model; }
    // Not owned: the form that presents the screen outlives it.
    PickPhotoViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PickPhotoViewControllerDelegate* delegate) { delegate_ = delegate; }

    void viewDidLoad() override;
    QWidget* viewForZoomingInScrollView(ScrollView* scrollView) override;

    // "返回": closes the screen.
    void dismission();
    // "重拍": starts a retake.
    void actionSheetUp();
    // The local time as "yyyy-MM-dd HH:mm".
    static QString getCurrentTimeStr();
    // The picture with `text` drawn at its bottom left in red outlined in white.
    static QImage addText(const QImage& image, const QString& text);
    // The same drawn on a worker (the picture as it is for an empty text); `then` gets it
    // on the GUI thread while `owner` lives.
    static void markAside(QObject* owner, const QImage& image, const QString& text,
                          const std::function<void(const QImage&)>& then);

    QPushButton* closeBtn() const { return closeBtn_; }
    QPushButton* pickBtn() const { return pickBtn_; }
    ScrollView* scrollView() const { return scrollView_; }
    FitImageView* imageView() const { return imageView_; }
    ProgressHUD* hud() const { return hud_; }

private:
    void pickedImage(const QImage& picked, const QString& time, const QString& address);
    void upload(const QImage& picture, const QString& time, const QString& address);
    void uploaded(bool ok, const QString& key, const QImage& picture, const QString& time,
                  const QString& address);

    QImage image_;
    bool allowFromPhone_ = false;
    bool isShowMark_ = false;
    WidgetView* widgetView_ = nullptr;
    WidgetModel widgetModel_;
    PickPhotoViewControllerDelegate* delegate_ = nullptr;

    QPushButton* closeBtn_ = nullptr;
    QPushButton* pickBtn_ = nullptr;
    ScrollView* scrollView_ = nullptr;
    FitImageView* imageView_ = nullptr;
    QPointer<ProgressHUD> hud_;
};
