/*
 * Lays out the picture step and runs its upload. The shown picture is kept in image_, replaced by
 * a pick, and handed to the shared upload tool on "下一步". uploading_ and isSending() keep a second
 * upload or send from starting, and hasUsableAnswer decides when the button is on. A returned key
 * is stored by the subclass and sent in its field.
 */
#include "registration/IconStepViewController.h"

#include "platform/BoundTo.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/NavigationStack.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/HUDTool.h"
#include "services/VTImageUploadTool.h"
#include "shell/LMImagePicker.h"

namespace {
constexpr int kHeadIconSide = 110;
}  // namespace

IconStepViewController::IconStepViewController(QObject* parent)
    : WizardStepViewController(parent) {}

void IconStepViewController::setUI() {
    WizardStepViewController::setUI();
    QLabel* question = creatQuestionLabel(questionText(), 115);
    auto* icon = new RoundPictureLabel(view());
    icon->setObjectName("iconView");
    icon->setGeometry((Screen::width() - kHeadIconSide) / 2, question->y() + 67, kHeadIconSide,
                      kHeadIconSide);
    icon->setStyleSheet("background: transparent;");
    Gestures::onTap(icon, [this] { choseIcon(); });
    icon->show();
    iconView_ = icon;
    // firstImage gets the size in device pixels: 110 points at a ratio of 2 asks for 220 by 220.
    showImage(firstImage((QSizeF(icon->size()) * icon->devicePixelRatioF()).toSize()));

    auto* badge = new Label(view());
    badge->setObjectName("cameraBadge");
    badge->setPixmap(AppImages::imageNamed("xiangji").scaled(30, 30, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
    // The 30-point badge sits inside the picture's bottom-right corner and lets taps through to
    // the picture under it.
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
    iconView_->setPixmap(QPixmap::fromImage(image));
}

void IconStepViewController::choseIcon() {
    LMImagePicker::showImagePickerFromViewController(this, false, true,
                                                     boundTo(this, [this](const QImage& image) {
                                                         // A null image leaves the shown picture and picked_
                                                         // as they were.
                                                         if (image.isNull()) return;
                                                         showImage(image);
                                                         picked_ = true;
                                                         // The button is turned on here only when no upload
                                                         // or send is running; otherwise it stays as the
                                                         // running step set it.
                                                         if (!uploading_ && !isSending())
                                                             setNextButtonEnabled(true);
                                                     }));
}

void IconStepViewController::nextStep() {
    // Guards a repeated tap: nothing starts while an upload or send is in flight, or before there
    // is a usable picture.
    if (uploading_ || isSending() || !hasUsableAnswer()) return;
    uploading_ = true;
    setNextButtonInteractive(false);
    VTImageUploadTool* tool = VTImageUploadTool::sharedInstance();
    // The callback is set on the shared tool before each upload, replacing any earlier one.
    tool->setUploadCallBack(boundTo(this, [this](bool ok, const QString& key) {
        uploading_ = false;
        // A step the user went back from goes no further with the picture.
        if (!isOnNavigationStack(this)) return;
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
