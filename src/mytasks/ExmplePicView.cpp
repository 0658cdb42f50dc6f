/*
 * Shows a photo widget's sample picture as a dark overlay at the full screen width. setModel keeps
 * the shared model, starts loading the sample from the stored image URL prefix plus the model's
 * simpleimgurl, sizes the picture at 16:9 from the screen width, then lays out. Resize and move
 * events lay out again. The upload button hands the model and widget view to the callback, and the
 * close button hides the overlay and schedules its deletion.
 */
#include "mytasks/ExmplePicView.h"

#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kExampleMargin = 30;
constexpr int kExamplePictureTop = 50;
}  // namespace

ExmplePicView::ExmplePicView(QWidget* parent) : QWidget(parent) {
    setObjectName("ExmplePicView");
    // Mouse events on the overlay stop here and are not passed on to the parent widget.
    setAttribute(Qt::WA_NoMousePropagation);

    exmpleImageView_ = new ImageView(this);
    exmpleImageView_->setObjectName("exmpleImageView");
    exmpleImageView_->setContentMode(ImageView::AspectFill);

    empleText_ = new Label(this);
    empleText_->setObjectName("empleText");
    empleText_->setWordWrap(true);
    empleText_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empleText_->setFont(Fonts::systemFont(look::kBodyFontSize));
    empleText_->setStyleSheet(
        QString("QLabel { color: %1; background: transparent; }").arg(look::kWhite));

    uploadButton_ = new QPushButton(QStringLiteral("拍照上传"), this);
    uploadButton_->setObjectName("uploadButton");
    uploadButton_->setFont(Fonts::systemFont(look::kTitleFontSize));
    uploadButton_->setFocusPolicy(Qt::NoFocus);
    connect(uploadButton_, &QPushButton::clicked, this, [this] { uploadBtnClick(); });

    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName("closeButton");
    closeButton_->setFlat(true);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    closeButton_->setIcon(AppImages::imageNamed("Close"));
    closeButton_->setIconSize(QSize(22, 22));
    closeButton_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    connect(closeButton_, &QPushButton::clicked, this, [this] { closeBtnClick(); });
}

ExmplePicView* ExmplePicView::exmplePicView(QWidget* parent) {
    return new ExmplePicView(parent);
}

ExmplePicView* ExmplePicView::exmplePicViewWithModel(std::shared_ptr<WidgetModel> model,
                                                     QWidget* parent) {
    ExmplePicView* view = exmplePicView(parent);
    view->setModel(std::move(model));
    return view;
}

void ExmplePicView::setModel(std::shared_ptr<WidgetModel> model) {
    model_ = std::move(model);
    if (!model_) return;
    const QString prefix = storedText(StoredKey::kImgURLHeader);
    // The guarded pointer makes a load that finishes after the view is gone do nothing.
    QPointer<ImageView> target(exmpleImageView_);
    // Clears the previous picture so the old sample does not stay visible while the new one loads.
    exmpleImageView_->setImage(QPixmap());
    ImageLoader::shared().load(exmpleImageView_, QUrl(prefix + model_->simpleimgurl),
                               [target](const QImage& image) {
                                   // A failed load gives a null image, which leaves the picture
                                   // empty.
                                   if (target && !image.isNull())
                                       target->setImage(QPixmap::fromImage(image));
                               });
    uploadButton_->setStyleSheet(
        QString(
            "QPushButton { border: none; border-radius: 3px; color: %1; background-color: %2; }")
            .arg(look::kWhite, look::kBrandOrange));
    const double screenWidth = Screen::size().width();
    // On a 375-wide screen the picture is 375 - 60 = 315 wide and 315 * 9 / 16 = 177.1875 high;
    // the values stay double until the layout rounds them.
    imageWidth_ = screenWidth - 2 * kExampleMargin;
    imageHeight_ = imageWidth_ * 9 / 16;
    empleText_->setText(model_->text1.isEmpty() ? QString() : model_->text1);
    layoutSubviews();
}

void ExmplePicView::layoutSubviews() {
    const int w = width();
    closeButton_->setGeometry(w - 44, 8, 36, 36);
    // The picture is centred across the view's width, 50 from the top, and toRect rounds its
    // fractional height.
    const QRectF picture((w - imageWidth_) / 2, kExamplePictureTop, imageWidth_, imageHeight_);
    exmpleImageView_->setGeometry(picture.toRect());
    const int textTop = static_cast<int>(picture.bottom()) + 15;
    // The caption is at least 20 high and grows with its wrapped lines at the width inside the 30
    // margins.
    const int textHeight = std::max(20, empleText_->heightForWidth(w - 2 * kExampleMargin));
    empleText_->setGeometry(kExampleMargin, textTop, w - 2 * kExampleMargin, textHeight);
    // The 44-high button sits 25 below the caption and is as wide as the caption.
    uploadButton_->setGeometry(kExampleMargin, textTop + textHeight + 25, w - 2 * kExampleMargin,
                               44);
}

// The view keeps its origin and height and takes the screen width.
void ExmplePicView::resizeEvent(QResizeEvent*) {
    const int screenWidth = Screen::size().width();
    // A wrong width is corrected first; resizing causes another resize event, and that one lays
    // out at the screen width.
    if (width() != screenWidth) {
        resize(screenWidth, height());
        return;
    }
    layoutSubviews();
}

void ExmplePicView::moveEvent(QMoveEvent*) {
    layoutSubviews();
}

void ExmplePicView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black at alpha 216 out of 255 dims whatever lies behind the overlay.
    painter.fillRect(rect(), QColor(0, 0, 0, 216));
}

void ExmplePicView::uploadBtnClick() {
    // Does nothing unless the callback, the widget view and the model are all set; a widget view
    // that has been deleted reads as null through its QPointer.
    if (uploadCallBack_ && widgetView_ && model_) uploadCallBack_(model_, widgetView_);
}

void ExmplePicView::closeBtnClick() {
    hide();
    // Deletion is deferred because this runs from the close button's own clicked signal.
    deleteLater();
}
