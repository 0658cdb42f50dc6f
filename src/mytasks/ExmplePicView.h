#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class ImageView;
class QLabel;
class QPushButton;
class WidgetModel;
#include "mytasks/WidgetView.h"

// The sample of the proof photo a photo widget asks for, shown before its first photo is
// taken: the sample picture (16:9 with margins of 30), its caption, an upload button that
// goes on to taking the photo, and a close control that goes back to the form.
class ExmplePicView : public QWidget {
    Q_OBJECT
public:
    using UploadCallBack =
        std::function<void(const std::shared_ptr<WidgetModel>& model, WidgetView* widgetView)>;

    static ExmplePicView* exmplePicView(QWidget* parent = nullptr);
    static ExmplePicView* exmplePicViewWithModel(std::shared_ptr<WidgetModel> model,
                                                 QWidget* parent = nullptr);

    std::shared_ptr<WidgetModel> model() const { return model_; }
    // Stores the model and fills the view: picture, caption, button and picture size.
    void setModel(std::shared_ptr<WidgetModel> model);
    WidgetView* widgetView() const { return widgetView_; }
    void setWidgetView(WidgetView* view) { widgetView_ = view; }
    UploadCallBack uploadCallBack() const { return uploadCallBack_; }
    void setUploadCallBack(UploadCallBack block) { uploadCallBack_ = std::move(block); }

    ImageView* exmpleImageView() const { return exmpleImageView_; }
    QLabel* empleText() const { return empleText_; }
    QPushButton* uploadButton() const { return uploadButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    // The size the sample picture takes.
    double imageWidth() const { return imageWidth_; }
    double imageHeight() const { return imageHeight_; }

    void uploadBtnClick();
    void closeBtnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit ExmplePicView(QWidget* parent);
    void layoutSubviews();

    ImageView* exmpleImageView_ = nullptr;
    QLabel* empleText_ = nullptr;
    QPushButton* uploadButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
    std::shared_ptr<WidgetModel> model_;
    QPointer<WidgetView> widgetView_;
    UploadCallBack uploadCallBack_;
};
