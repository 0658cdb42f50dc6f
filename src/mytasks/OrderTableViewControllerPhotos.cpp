// The proof photos of the work-order form: the sample first, then the camera or the album,
// the watermark, the upload and the answers of a photo widget.
#include "market/LocationTool.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/PickPhotoViewController.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "platform/BoundTo.h"
#include "platform/Screen.h"
#include "services/AppKeys.h"
#include "services/ProgressHUD.h"
#include "services/VTImageUploadTool.h"
#include "shell/LMImagePicker.h"

void OrderTableViewController::needToSelectImageFor(
    WidgetView* widgetView, const std::shared_ptr<WidgetModel>& widgetInfo) {
    // Both flags are read once here and carried into whichever path opens the picker.
    const bool mark = widgetInfo->isshowmark;
    const bool album = widgetInfo->isgallery;
    // A non-empty answer means a photo was already uploaded, so the retake screen opens even when
    // a sample or a location check would otherwise apply.
    if (!infoDic_.value(widgetInfo->WidgetID).toString().isEmpty()) {
        auto* viewer = new PickPhotoViewController();
        viewer->setDelegate(this);
        viewer->setImage(widgetView->photo());
        viewer->setAllowFromPhone(album);
        viewer->setIsShowMark(mark);
        viewer->setWidgetView(widgetView);
        // The widget's definition is copied into the viewer. This controller, as its delegate,
        // gets the new photo through didChangeImageForView.
        viewer->setWidgetModel(*widgetInfo);
        presentViewController(viewer, true);
        return;
    }
    if (!widgetInfo->simpleimgurl.isEmpty()) {
        // Any earlier sample view is deleted first, so at most one is shown at a time. Deleting a
        // null pointer does nothing.
        delete exmpleView_.data();
        exmpleView_ = ExmplePicView::exmplePicViewWithModel(widgetInfo, view());
        exmpleView_->setGeometry(0, topY_, Screen::size().width(), Screen::size().height() - topY_);
        exmpleView_->setWidgetView(widgetView);
        exmpleView_->setUploadCallBack(boundTo(
            this, [this, mark, album](const std::shared_ptr<WidgetModel>& model, WidgetView* view) {
                selectImageForWidgetView(view, model, mark, album);
            }));
        exmpleView_->show();
        exmpleView_->raise();
        return;
    }
    // A watermark needs the device position, so with positioning off only the alert appears and no
    // picker opens.
    if (mark && !LocationTool::isOpenPositioning()) {
        showLocationAlert(
            QStringLiteral("该照片需要添加位置水印，请在【设置】中打开Tavik定位服务"));
        return;
    }
    selectImageForWidgetView(widgetView, widgetInfo, mark, album);
}

void OrderTableViewController::selectImageForWidgetView(
    WidgetView* widgetView, const std::shared_ptr<WidgetModel>& widgetModel, bool isHaveMark,
    bool isAllowFromPhone) {
    // Time and address are taken when the picker opens, not when the photo arrives. The watermark
    // and the stored answers both use these same values.
    const QString time = PickPhotoViewController::getCurrentTimeStr();
    const QString address = storedText(StoredKey::kAddress);
    // The guarded pointer lets the later callbacks see that the widget view was destroyed while
    // the picker or upload was running.
    const QPointer<WidgetView> target(widgetView);
    LMImagePicker::showImagePickerFromViewController(
        this, false, isAllowFromPhone,
        boundTo(this, [this, target, widgetModel, isHaveMark, time, address](const QImage& picked) {
            // The sample view goes whether or not a picture came back.
            if (exmpleView_) delete exmpleView_.data();
            // A cancelled pick gives a null image, and with it, or with a gone widget view,
            // nothing further happens.
            if (picked.isNull() || !target) return;
            if (hud_) {
                hud_->raise();
                hud_->showAnimated(true);
            }
            // The mark is the time line over the address line. It is empty without a watermark,
            // and then markAside hands the picture back unchanged.
            const QString mark =
                isHaveMark ? QStringLiteral("%1\n%2").arg(time, address) : QString();
            PickPhotoViewController::markAside(
                this, picked, mark,
                boundTo(this, [this, target, widgetModel, time, address](const QImage& image) {
                    uploadPhoto(target, widgetModel, image, time, address);
                }));
        }));
}

void OrderTableViewController::uploadPhoto(const QPointer<WidgetView>& target,
                                           const std::shared_ptr<WidgetModel>& widgetModel,
                                           const QImage& image, const QString& time,
                                           const QString& address) {
    VTImageUploadTool* tool = VTImageUploadTool::sharedInstance();
    // The callback is set before the upload starts, so it is in place for this upload's answer.
    tool->setUploadCallBack(boundTo(
        this, [this, target, widgetModel, image, time, address](bool ok, const QString& key) {
            // The overlay hides on both outcomes. On failure no answer is stored and the widget
            // keeps its previous photo.
            if (hud_) hud_->hideAnimated(true);
            if (!ok || !target) return;
            const QString id = widgetModel->WidgetID;
            // One photo fills three keys. For widget "w7" these are "w7" for the storage key,
            // "w7@time" and "w7@location".
            infoDic_.insert(id, key);
            infoDic_.insert(id + "@time", time);
            infoDic_.insert(id + "@location", address);
            target->showPhoto(image);
        }));
    tool->uploadIamge(image);
}

void OrderTableViewController::didChangeImageForView(WidgetView* widgetView,
                                                     const WidgetModel& model, const QImage& image,
                                                     const QString& url, const QString& time,
                                                     const QString& location) {
    // A definition without an ID has nowhere to store its answer, so it is ignored.
    if (model.WidgetID.isEmpty()) return;
    infoDic_.insert(model.WidgetID, url);
    infoDic_.insert(model.WidgetID + "@time", time);
    infoDic_.insert(model.WidgetID + "@location", location);
    // The picture is shown only when the view handed back is still one of the form's widget views.
    for (const QPointer<WidgetView>& shown : widgetViews_)
        if (shown && shown == widgetView) widgetView->showPhoto(image);
}

// A cleared photo takes its time and place with it.
void OrderTableViewController::didClearImageForWidgetInfo(
    const std::shared_ptr<WidgetModel>& widgetInfo) {
    const QString id = widgetInfo->WidgetID;
    if (id.isEmpty()) return;
    // The keys are set to empty rather than removed, so the answer reads as not taken and
    // needToSelectImageFor opens the picker again. isChangeBussinessData still compares them
    // against the loaded answers.
    infoDic_.insert(id, QString());
    infoDic_.insert(id + "@time", QString());
    infoDic_.insert(id + "@location", QString());
}
