/*
 * Shows an already uploaded proof photo at full screen and carries out a retake of it.
 * actionSheetUp captures the time and address and opens the picker. pickedImage then has markAside
 * draw the watermark on a worker through addText, upload sends the result through the shared
 * upload tool, and uploaded swaps the shown picture and tells the delegate. The captured time and
 * address travel unchanged through every step. The busy overlay is created afresh for each retake
 * on the last window, shown while marking and uploading, and deleted with the screen. The form
 * also calls markAside and addText directly for first photos.
 */
#include "mytasks/PickPhotoViewController.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>

#include "mytasks/ViewStyle.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Clock.h"
#include "platform/FillBackground.h"
#include "platform/FitImageView.h"
#include "platform/RunOnWorker.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/AppKeys.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/ProgressHUD.h"
#include "services/VTImageUploadTool.h"
#include "shell/LMImagePicker.h"

namespace {
constexpr int kTopBarHeight = 60;
constexpr int kButtonSize = 40;
constexpr int kAreaTop = 80;
constexpr int kMarkFontSize = 40;
constexpr int kMarkMargin = 10;
// The mark box starts 100 px above the image bottom and is 90 px high, leaving 10 px beneath it,
// with 10 px margins at the sides.
constexpr int kMarkBottom = 100;
constexpr int kMarkHeight = 90;
// The outline is 2 % of the font size wide.
constexpr qreal kMarkStroke = kMarkFontSize * 0.02;

// Level runs from 0 to 1 and is the same on all three channels: 0.1 for the ground, 0.15 for the
// top bar.
QColor grey(qreal level) {
    return QColor::fromRgbF(level, level, level);
}

// The button is flat and transparent with white text, and takes no keyboard focus.
QPushButton* topBarButton(const QString& title, QWidget* parent, const QRect& frame) {
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(frame);
    button->setStyleSheet("QPushButton { color: white; border: none; background: transparent; }");
    return button;
}
}  // namespace

PickPhotoViewController::~PickPhotoViewController() {
    // The overlay is a child of the window, not of this screen. If the window already deleted it,
    // the guarded pointer is null and the delete does nothing.
    delete hud_.data();
}

void PickPhotoViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    QWidget* root = view();
    const int w = Screen::width();
    const int h = Screen::height();
    fillBackground(root, grey(0.1));

    auto* topBar = new QWidget(root);
    topBar->setObjectName("topBar");
    topBar->setGeometry(0, 0, w, kTopBarHeight);
    fillBackground(topBar, grey(0.15));

    // Both buttons are children of the root, not of the top bar. Each is 40 px square at y 20:
    // "返回" at x 20, "重拍" at w − 60, leaving a 20 px right margin.
    closeBtn_ = topBarButton(QStringLiteral("返回"), root, QRect(20, 20, kButtonSize, kButtonSize));
    closeBtn_->setObjectName("closeBtn");
    connect(closeBtn_, &QPushButton::clicked, this, &PickPhotoViewController::dismission);
    pickBtn_ =
        topBarButton(QStringLiteral("重拍"), root, QRect(w - 60, 20, kButtonSize, kButtonSize));
    pickBtn_->setObjectName("pickBtn");
    connect(pickBtn_, &QPushButton::clicked, this, &PickPhotoViewController::actionSheetUp);

    scrollView_ = new ScrollView(root);
    scrollView_->setObjectName("scrollView");
    // The area leaves 80 px at top and bottom. For example, with h 812 it is 652 px high.
    scrollView_->setGeometry(0, kAreaTop, w, h - 2 * kAreaTop);
    // Clear on the phone: the ground of the screen shows through.
    scrollView_->setBackgroundColor(grey(0.1));
    // Zoom runs from the fitted size up to twice it.
    scrollView_->setMinimumZoomScale(1.0);
    scrollView_->setMaximumZoomScale(2.0);
    imageView_ = new FitImageView(scrollView_->contentView());
    imageView_->setObjectName("imageView");
    imageView_->setGeometry(0, 0, w, h - 2 * kAreaTop);
    // Only the picture set before the view loads is shown here. Later pictures reach the view
    // through uploaded.
    imageView_->setPixmap(QPixmap::fromImage(image_));
    scrollView_->setContentSize(imageView_->size());
    scrollView_->setScrollDelegate(this);
}

QWidget* PickPhotoViewController::viewForZoomingInScrollView(ScrollView* scrollView) {
    // Only this screen's own scroll view zooms, and only through the image view.
    return scrollView == scrollView_ ? imageView_ : nullptr;
}

void PickPhotoViewController::dismission() {
    dismissViewController(true);
}

QString PickPhotoViewController::getCurrentTimeStr() {
    // The time is to the minute, with no seconds.
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void PickPhotoViewController::actionSheetUp() {
    const QString time = getCurrentTimeStr();
    const QString address = storedText(StoredKey::kAddress);

    // The previous retake's overlay is deleted, so at most one exists.
    if (hud_) delete hud_.data();
    // Without a window there is no overlay, and every later step checks for it.
    if (Window* window = Application::shared().lastWindow()) {
        hud_ = new ProgressHUD(window);
        hud_->setGeometry(window->rect());
        hud_->hide();
    }

    LMImagePicker::showImagePickerFromViewController(
        this, false, allowFromPhone_, boundTo(this, [this, time, address](const QImage& picked) {
            // A cancelled pick returns a null image, and then nothing happens.
            if (!picked.isNull()) pickedImage(picked, time, address);
        }));
}

void PickPhotoViewController::pickedImage(const QImage& picked, const QString& time,
                                          const QString& address) {
    // The overlay stays up through both the marking and the upload.
    if (hud_) hud_->showAnimated(true);
    const QString mark = isShowMark_ ? QStringLiteral("%1\n%2").arg(time, address) : QString();
    markAside(this, picked, mark,
              [this, time, address](const QImage& picture) { upload(picture, time, address); });
}

void PickPhotoViewController::upload(const QImage& picture, const QString& time,
                                     const QString& address) {
    VTImageUploadTool* tool = VTImageUploadTool::sharedInstance();
    // The callback is set before the upload starts so that it receives this upload's answer.
    tool->setUploadCallBack(
        boundTo(this, [this, picture, time, address](bool ok, const QString& key) {
            uploaded(ok, key, picture, time, address);
        }));
    tool->uploadIamge(picture);
}

void PickPhotoViewController::uploaded(bool ok, const QString& key, const QImage& picture,
                                       const QString& time, const QString& address) {
    // The overlay hides on both outcomes. On failure the old photo stays and the delegate is not
    // told.
    if (hud_) hud_->hideAnimated(true);
    if (!ok) {
        HUDTool::showErrorOnTheWindow(QStringLiteral("图片上传失败"), 1.0);
        return;
    }
    // image_ is updated too, so image() returns the retaken picture.
    image_ = picture;
    imageView_->setPixmap(QPixmap::fromImage(picture));
    if (delegate_)
        delegate_->didChangeImageForView(widgetView_, widgetModel_, picture, key, time, address);
}

void PickPhotoViewController::markAside(QObject* owner, const QImage& image, const QString& text,
                                        const std::function<void(const QImage&)>& then) {
    runOnWorker(
        owner, [image, text] { return text.isEmpty() ? image : addText(image, text); }, then);
}

QImage PickPhotoViewController::addText(const QImage& image, const QString& text) {
    const int w = image.width();
    const int h = image.height();
    // The result starts transparent in premultiplied ARGB, and the photo is drawn over it at its
    // own size.
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(QRect(0, 0, w, h), image);

    // For a 1000 by 800 picture the box is x 10, y 700, 980 wide and 90 high.
    const QRectF box(kMarkMargin, h - kMarkBottom, w - 2 * kMarkMargin, kMarkHeight);
    const QFont font = Fonts::systemFont(kMarkFontSize);
    QPainterPath path;
    // y is the running offset of each line from the box's top.
    qreal y = 0;
    // Each line of the text wraps within the box's width, top to bottom.
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each line is given the box's width so a long address wraps. Its glyph outlines are
            // added at the baseline, which is the box top plus y plus the line's ascent.
            line.setLineWidth(box.width());
            line.setPosition(QPointF(0, y));
            path.addText(box.left() + line.x(), box.top() + y + line.ascent(), font,
                         paragraph.mid(line.textStart(), line.textLength()));
            y += line.height();
        }
        layout.endLayout();
        // An empty paragraph still moves down one font height, so a blank line keeps its gap.
        if (paragraph.isEmpty()) y += QFontMetricsF(font).height();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Lines that run past the 90 px box are cut off, never drawn on the rest of the photo.
    painter.setClipRect(box);
    painter.fillPath(path, Qt::red);
    // Red glyphs get a white outline 0.8 px wide.
    painter.strokePath(path, QPen(Qt::white, kMarkStroke));
    painter.end();
    return result;
}
