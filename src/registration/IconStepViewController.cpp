#include "registration/IconStepViewController.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "platform/BoundTo.h"
#include "platform/Gestures.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/HUDTool.h"
#include "services/VTImageUploadTool.h"
#include "shell/LMImagePicker.h"

namespace {
constexpr int kSide = 110;

// The picture cut to the circle of the view.
QPixmap round(const QImage& image) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, kSide, kSide));
    painter.setClipPath(circle);
    painter.drawImage(
        QRect(0, 0, kSide, kSide),
        image.scaled(kSide, kSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return pixmap;
}
}  // namespace

IconStepViewController::IconStepViewController(QObject* parent)
    : WizardStepViewController(parent) {}

void IconStepViewController::setUI() {
    WizardStepViewController::setUI();
    QLabel* question = creatQuestionLabel(questionText(), 115);
    auto* icon = new QLabel(view());
    icon->setObjectName("iconView");
    icon->setGeometry((Screen::width() - kSide) / 2, question->y() + 67, kSide, kSide);
    icon->setStyleSheet("background: transparent;");
    Gestures::onTap(icon, [this] { choseIcon(); });
    icon->show();
    iconView_ = icon;
    showImage(firstImage());

    auto* badge = new QLabel(view());
    badge->setObjectName("cameraBadge");
    badge->setPixmap(AppImages::imageNamed("xiangji").scaled(30, 30, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
    badge->setGeometry(icon->geometry().right() + 1 - 30, icon->geometry().bottom() + 1 - 30, 30,
                       30);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->show();

    creatNextButton("下一步", [this] { nextStep(); });
    setNextButtonEnabled(hasUsableAnswer());
    bringProgressToFront();
}

void IconStepViewController::showImage(const QImage& image) {
    image_ = image;
    iconView_->setPixmap(round(image));
}

void IconStepViewController::choseIcon() {
    LMImagePicker::showImagePickerFromViewController(this, false, true,
                                                     boundTo(this, [this](const QImage& image) {
                                                         if (image.isNull()) return;
                                                         showImage(image);
                                                         picked_ = true;
                                                         if (!uploading_ && !isSending())
                                                             setNextButtonEnabled(true);
                                                     }));
}

void IconStepViewController::nextStep() {
    if (uploading_ || isSending() || !hasUsableAnswer()) return;
    uploading_ = true;
    setNextButtonInteractive(false);
    VTImageUploadTool* tool = VTImageUploadTool::sharedInstance();
    tool->setUploadCallBack(boundTo(this, [this](bool ok, const QString& key) {
        uploading_ = false;
        if (!ok) {
            HUDTool::showErrorOnTheWindow("头像上传失败，请重试", 1.5);
            nextButtonFollowsInput();
            return;
        }
        storeKey(key);
        callUpdateIdentityInfo(field(), key);
    }));
    tool->uploadIamge(image_);
}
