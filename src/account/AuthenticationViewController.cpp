/*
 * Lays out the first verification screen in a scroll area: an intro line, two section headers, two
 * card slots side by side and one wide hand-held slot, with a fixed "下一步" button below. A tap on
 * an empty slot opens the image picker. The picked image is uploaded at once through the shared
 * uploader, whose progress fills a strip along the slot's bottom. On success the slot shows the
 * photo with a delete button, and its object key is stored. The uploading flag makes taps wait for
 * the current upload, and nextStep goes on only once all three keys exist.
 */
#include "account/AuthenticationViewController.h"

#include "account/AccountBar.h"
#include "account/DetailSureViewController.h"
#include "platform/BoundTo.h"
#include "platform/Label.h"
#include "platform/RoundedCornersEffect.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/KRPhotoBrower.h"
#include "services/Look.h"
#include "services/VTImageUploadTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/LMImagePicker.h"

namespace {
constexpr int kNextButtonHeight = 45;
constexpr int kStripHeight = 20;
constexpr int kClearButtonSide = 20;
constexpr int kIdPhotoSlotRadius = 4;
constexpr const char* kStripName = "progressStrip";
constexpr const char* kClearName = "clearButton";

// A background colour that also holds under the screens' style sheets; it does not pass on to
// the view's children.
void fill(QWidget* view, const char* color) {
    // The rule below selects the widget by its object name, so an unnamed widget first gets one.
    // The styled-background attribute makes a plain QWidget paint that rule.
    if (view->objectName().isEmpty()) view->setObjectName(QStringLiteral("filled"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(
        QString("#%1 { background-color: %2; }").arg(view->objectName(), QLatin1String(color)));
}

QLabel* textLabel(QWidget* parent, const QString& text, int size, const char* color,
                  const QRect& frame, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new Label(text, parent);
    label->setGeometry(frame);
    label->setFont(Fonts::systemFont(size));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(color));
    label->setAlignment(alignment);
    return label;
}

// The picture cut to cover the slot, as an aspect-fill view shows it.
QPixmap covering(const QImage& image, const QSize& size) {
    // Scales until both sides cover the slot, then cuts out the middle. A 300×300 picture for a
    // 160×120 slot scales to 160×160 and keeps rows 20 to 139.
    const QImage scaled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return QPixmap::fromImage(scaled.copy((scaled.width() - size.width()) / 2,
                                          (scaled.height() - size.height()) / 2, size.width(),
                                          size.height()));
}
}  // namespace

AuthenticationViewController::AuthenticationViewController(QObject* parent)
    : RootViewController(parent) {}

void AuthenticationViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, "实名认证");

    const int W = Screen::width();
    const int H = Screen::height();
    // Two cards sit side by side with 15-point margins left, between and right, so 15 + w + 15 + w
    // + 15 = W. For W = 375, w = 165, h ≈ 123.5 (the 167:125 card shape) and the hand photo height
    // t ≈ 193.9.
    const double w = (W - 45) / 2.0;
    const double h = w * 125 / 167;
    const double t = (W - 30) * 195.0 / 347;

    nextButton_ = new QPushButton("下一步", view());
    nextButton_->setObjectName("nextButton");
    nextButton_->setGeometry(0, H - kNextButtonHeight, W, kNextButtonHeight);
    nextButton_->setStyleSheet(
        QString("QPushButton { color: white; background-color: %1; border: none; }")
            .arg(look::kBrandOrange));
    connect(nextButton_, &QPushButton::clicked, this, &AuthenticationViewController::nextStep);
    nextButton_->show();

    scrollView_ = new ScrollView(view());
    scrollView_->setObjectName("authScroll");
    scrollView_->setGeometry(0, look::kNavigationBarHeight, W, H - 109);
    fill(scrollView_, look::kWhite);
    QWidget* content = scrollView_->contentView();
    fill(content, look::kWhite);
    textLabel(content, "为了确保真实性与安全，请您提供以下信息", look::kBodyFontSize,
              look::kTitleText, QRect(15, 0, W - 30, 50));
    const auto sectionBar = [&](int y, const QString& text) {
        auto* bar = new QWidget(content);
        bar->setGeometry(0, y, W, 30);
        fill(bar, look::kPageBackground);
        textLabel(bar, text, look::kCaptionFontSize, look::kTitleText, QRect(15, 0, W - 30, 30));
    };
    sectionBar(50, "请上传身份证信息");
    auto* cards = new QWidget(content);
    cards->setGeometry(0, 80, W, int(h + 30));
    const int cardW = int(w);
    const int cardH = int(h);
    // This is the placeholder height inside a card. For w = 165 it is int(145 × 71 / 113) = 91, so
    // the prompt fills the card's last 123 − 101 = 22 points.
    const int p = int((w - 20) * 71 / 113);
    imageFront_ = makeSlot(cards, QRect(15, 15, cardW, cardH), QRect(10, 10, cardW - 20, p),
                           "id_zheng", "点击上传 身份证正面", kFrontTag);
    imageBack_ = makeSlot(cards, QRect(int(w + 30), 15, cardW, cardH), QRect(10, 10, cardW - 20, p),
                          "id_bei", "点击上传 身份证背面", kBackTag);
    // The second header starts right under the card row (80 + h + 30), and the hand slot starts 15
    // points under that header's 30-point strip.
    sectionBar(int(h + 110), "请上传本人手持身份证照片");
    const int q = int(t * 130 / 195);
    const int handW = W - 30;
    // The hand placeholder keeps a 160:130 shape and is centred across the slot's width. For t ≈
    // 193.9, q = 129 and the placeholder is 158 wide.
    const int placeholderW = q * 160 / 130;
    imageHand_ = makeSlot(content, QRect(15, int(h + 155), handW, int(t)),
                          QRect((handW - placeholderW) / 2, 15, placeholderW, q), "id_shouchi",
                          "点击上传 单手持握身份证照片", kHandTag);

    // The content always scrolls by at least one point.
    double contentHeight = h + t + 170;
    // For W = 375 the content is about 123.5 + 193.9 + 170 ≈ 487 points. On a screen 812 points
    // high the visible height is 703, so the content is raised to 704.
    if (contentHeight <= H - 109) contentHeight = H - 108;
    scrollView_->setContentSize(QSizeF(W, contentHeight));
    content->resize(W, int(contentHeight));
    scrollView_->show();
    customNavBar()->raise();
}

QLabel* AuthenticationViewController::makeSlot(QWidget* parent, const QRect& frame,
                                               const QRect& placeholderFrame,
                                               const QString& placeholder, const QString& prompt,
                                               int tag) {
    // Each slot is a dark rounded label whose object name carries the tag. Its children stack in
    // creation order: the placeholder, the prompt, and on top the tap button covering the whole
    // slot.
    auto* slot = new Label(parent);
    slot->setObjectName(QString("slot%1").arg(tag));
    slot->setGeometry(frame);
    fill(slot, "#6C6C6C");
    // The corners also cut the photo and the upload strip along the bottom edge.
    RoundedCornersEffect::round(slot, kIdPhotoSlotRadius);

    auto* placeholderView = new Label(slot);
    placeholderView->setObjectName("placeholder");
    placeholderView->setGeometry(placeholderFrame);
    placeholderView->setAlignment(Qt::AlignCenter);
    placeholderView->setPixmap(
        AppImages::imageNamed(placeholder)
            .scaled(placeholderFrame.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // QRect::bottom() is top + height − 1, so the prompt starts on the first row under the
    // placeholder and runs to the slot's bottom.
    const int promptTop = placeholderFrame.bottom() + 1;
    auto* promptLabel =
        textLabel(slot, prompt, look::kCaptionFontSize, "white",
                  QRect(0, promptTop, frame.width(), frame.height() - promptTop), Qt::AlignCenter);
    promptLabel->setObjectName("prompt");

    auto* tapButton = new QPushButton(slot);
    tapButton->setObjectName("tapButton");
    tapButton->setProperty("tag", tag);
    tapButton->setGeometry(slot->rect());
    tapButton->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // The captured tag picks the slot again in sectionTap, so the button needs no pointer to it.
    connect(tapButton, &QPushButton::clicked, this, [this, tag] { sectionTap(tag); });
    return slot;
}

QList<QWidget*> AuthenticationViewController::progressStrips(QLabel* slot) {
    return slot ? slot->findChildren<QWidget*>(kStripName, Qt::FindDirectChildrenOnly)
                : QList<QWidget*>();
}

QPushButton* AuthenticationViewController::clearButton(QLabel* slot) {
    return slot ? slot->findChild<QPushButton*>(kClearName, Qt::FindDirectChildrenOnly) : nullptr;
}

QString* AuthenticationViewController::pathOf(QLabel* slot) {
    if (slot == imageFront_) return &pathFront_;
    if (slot == imageBack_) return &pathBack_;
    // Any other slot, null included, maps to the hand photo's key.
    return &pathHand_;
}

void AuthenticationViewController::sectionTap(int tag) {
    // Only one upload runs at a time, since a second one would replace the callbacks set on the
    // shared uploader. Any tag other than front or back means the hand slot.
    if (uploading_) return;
    QLabel* slot = tag == kFrontTag ? imageFront_ : tag == kBackTag ? imageBack_ : imageHand_;
    targetImgView_ = slot;
    // A filled slot shows its photo; replacing it takes a delete first.
    if (!slot->pixmap().isNull()) {
        KRPhotoBrower::showImageWithUrl(QString(), slot);
        return;
    }
    auto* tapButton = slot->findChild<QPushButton*>("tapButton", Qt::FindDirectChildrenOnly);
    // The picker answers later. The guarded pointers let the answer be dropped when the slot has
    // gone away, and a null image is dropped too.
    QPointer<QLabel> target(slot);
    QPointer<QPushButton> button(tapButton);
    LMImagePicker::showImagePickerFromViewController(
        this, false, true, boundTo(this, [this, target, button](const QImage& image) {
            if (!target || image.isNull()) return;
            photoPicked(target, button, image);
        }));
}

void AuthenticationViewController::photoPicked(QLabel* slot, QPushButton* tapButton,
                                               const QImage& image) {
    // Hides the placeholder, the prompt and any strip left by an earlier failed upload, leaving
    // only the tap button.
    for (QWidget* child : slot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != tapButton) child->hide();

    const int width = slot->width();
    auto* strip = new QWidget(slot);
    strip->setObjectName(kStripName);
    strip->setProperty("tag", kProgressTag);
    strip->setGeometry(0, slot->height() - kStripHeight, width, kStripHeight);
    fill(strip, look::kTileGrey);
    auto* bar = new QWidget(strip);
    bar->setObjectName("progressBar");
    bar->setGeometry(0, 0, 0, kStripHeight);
    fill(bar, look::kLinkBlue);
    auto* label = textLabel(strip, "正在上传...", look::kBodyFontSize, "white",
                            QRect(0, 0, width, kStripHeight), Qt::AlignCenter);
    label->setObjectName("progressLabel");
    strip->show();
    bar->show();
    label->show();
    // The strip lies under the tap button, which keeps taking the taps.
    if (tapButton) tapButton->raise();

    VTImageUploadTool* uploader = VTImageUploadTool::sharedInstance();
    // Bound to the bar, so progress stops being drawn once the bar is deleted. A fraction of 0.5
    // on a 165-point slot gives an 82-point bar, and values outside 0 to 1 are clamped.
    uploader->setProgressCallBack(boundTo(bar, [bar, width](double fraction) {
        bar->setGeometry(0, 0, int(width * std::clamp(fraction, 0.0, 1.0)), kStripHeight);
    }));
    QPointer<QLabel> target(slot);
    QPointer<QWidget> stripRef(strip);
    uploader->setUploadCallBack(
        boundTo(this, [this, target, stripRef, image](bool ok, const QString& key) {
            uploadFinished(target, stripRef, image, ok, key);
        }));
    // Set before the upload starts, so an answer that comes back at once still finds the flag to
    // clear.
    uploading_ = true;
    uploader->uploadIamge(image);
}

void AuthenticationViewController::uploadFinished(QLabel* slot, QWidget* strip, const QImage& image,
                                                  bool ok, const QString& objectKey) {
    // Cleared first, even when the slot is gone, so the other slots take taps again.
    uploading_ = false;
    if (!slot) return;
    auto* label = strip ? strip->findChild<QLabel*>("progressLabel") : nullptr;
    // A failed slot keeps no picture and no key, so its next tap opens the picker again, and this
    // failed strip is hidden then.
    if (!ok) {
        // The failure shows in the strip besides the upload tool's toast.
        if (label) label->setText("上传失败");
        return;
    }
    slot->setPixmap(covering(image, slot->size()));
    if (label) label->setText("上传成功");
    // The delete button is created after the tap button, so it sits above it in the top-right
    // corner and takes the taps there.
    auto* clear = new QPushButton(slot);
    clear->setObjectName(kClearName);
    clear->setGeometry(slot->width() - kClearButtonSide, 0, kClearButtonSide, kClearButtonSide);
    clear->setIcon(AppImages::imageNamed("x_alt"));
    clear->setIconSize(QSize(kClearButtonSide, kClearButtonSide));
    clear->setStyleSheet("QPushButton { border: none; background: transparent; }");
    QPointer<QLabel> target(slot);
    connect(clear, &QPushButton::clicked, this, [this, target] {
        if (target) clearBtnClick(target);
    });
    clear->show();
    *pathOf(slot) = objectKey;
}

void AuthenticationViewController::clearBtnClick(QLabel* slot) {
    QPushButton* clear = clearButton(slot);
    // Deletes every strip the slot gathered, then shows the placeholder, prompt and tap button
    // again.
    for (QWidget* strip : progressStrips(slot)) delete strip;
    for (QWidget* child : slot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != clear) child->show();
    // An empty pixmap is what sectionTap reads as an empty slot.
    slot->setPixmap(QPixmap());
    slot->clear();
    // The key is cleared too, so nextStep refuses to go on until a new photo is uploaded.
    pathOf(slot)->clear();
    // Deferred because this runs from that button's own clicked signal.
    if (clear) clear->deleteLater();
}

void AuthenticationViewController::nextStep() {
    // All three keys are needed, while the profile fields below are optional.
    if (pathFront_.isEmpty() || pathBack_.isEmpty() || pathHand_.isEmpty()) {
        HUDTool::showErrorOnTheWindow("缺少所需的身份证照片，请检查上传", 1.0);
        return;
    }
    auto* details = new DetailSureViewController();
    if (person_) {
        details->setName(person_->authenticationUserName);
        details->setCdNum(person_->codeNbr);
        details->setSex(person_->sex);
        details->setBirth(person_->birth);
    }
    details->setUsrIdFrontImg(pathFront_);
    details->setUsrIdBackImg(pathBack_);
    details->setUsrIdHandheldImg(pathHand_);
    // Set on this screen before the push, so the details screen shows without the bottom bar.
    setHidesBottomBarWhenPushed(true);
    pushOrDelete(details);
}
