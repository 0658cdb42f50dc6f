/*
 * Shows one picture full screen over the key window. The picture flies from the view the user
 * tapped to a rectangle that fits the screen while a black backdrop darkens. A tap flies it back
 * while the whole browser fades out and deletes itself. The remote opening fills the view with the
 * source's picture, then with the loader's; the local one reads a file. The static helpers (source
 * and fitted rectangles, flying copy, fade, closing flight, album check and saved toast) are also
 * used by KRMultiplePhotoBrower.
 */
#include "services/KRPhotoBrower.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "kits/PhotoAlbum.h"
#include "kits/PictureReader.h"
#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/FitImageView.h"
#include "platform/Gestures.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/VTAlertView.h"

namespace {
// The backdrop's opacity once opened; also the shade assumed on closing when the backdrop has no
// effect.
constexpr double kBackdropAlpha = 0.8;
}  // namespace

// The effect is parented to the view, and setting it makes Qt delete any effect the view had
// before.
QGraphicsOpacityEffect* KRPhotoBrower::opacityOf(QWidget* view, double initial) {
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(initial);
    view->setGraphicsEffect(effect);
    return effect;
}

void KRPhotoBrower::showImageWithUrl(const QString& url, QLabel* formImageView) {
    // Nothing opens without a key window.
    if (KRPhotoBrower* browser = addToKeyWindow(url, formImageView)) browser->show();
}

void KRPhotoBrower::showLocalImageWithUrl(const QString& path, QLabel* formImageView) {
    if (KRPhotoBrower* browser = addToKeyWindow(path, formImageView)) browser->showLocalImg();
}

// The browser is added to the window but not opened; the caller picks the remote or the local
// opening.
KRPhotoBrower* KRPhotoBrower::addToKeyWindow(const QString& target, QLabel* formImageView) {
    Window* window = Application::shared().keyWindow();
    if (!window) return nullptr;
    auto* browser = new KRPhotoBrower();
    browser->fromImageView_ = formImageView;
    browser->targetImageURLStr_ = target;
    window->addSubview(browser);
    return browser;
}

KRPhotoBrower::KRPhotoBrower(QWidget* parent) : QWidget(parent) {
    setupView();
}

void KRPhotoBrower::setupView() {
    setObjectName("KRPhotoBrower");
    setGeometry(Screen::bounds());
    bgView_ = new QWidget(this);
    bgView_->setObjectName("KRPhotoBrowerBackdrop");
    bgView_->setGeometry(rect());
    bgView_->setAttribute(Qt::WA_StyledBackground, true);
    bgView_->setStyleSheet("background-color: black;");
    // The backdrop starts transparent; open raises it to kBackdropAlpha.
    opacityOf(bgView_, 0.0);

    scrollView_ = new QWidget(this);
    scrollView_->setGeometry(rect());
    targetImageView_ = new FitImageView(scrollView_);
    targetImageView_->setObjectName("KRPhotoBrowerImage");
    targetImageView_->setGeometry(rect());
    // Hidden until the opening flight lands, so the flying copy is all that shows.
    targetImageView_->hide();
    // Only a tap on the picture closes the browser.
    Gestures::onTap(targetImageView_, [this] { disMiss(); });
    setupToolBar();
}

void KRPhotoBrower::setupToolBar() {
    const int w = Screen::width();
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName("KRPhotoBrowerToolBar");
    // A bar 30 high whose top is 38 above the bottom: on a 667-high screen it spans 629 to 659.
    toolBar_->setGeometry(0, Screen::height() - 38, w, 30);
    auto* save = new QPushButton("保存", toolBar_);
    // The button ends 8 points from the bar's right edge.
    save->setGeometry(w - 58, 1, 50, 28);
    save->setFont(Fonts::systemFont(look::kCaptionFontSize));
    save->setStyleSheet(
        QString("QPushButton { color: white; background-color: rgba(0, 0, 0, 102); border: none;"
                " border-radius: %1px; }")
            .arg(look::kSmallCornerRadius));
    connect(save, &QPushButton::clicked, this, [this] { saveImae(); });
    // Shown only when the opening flight ends.
    toolBar_->hide();
}

QRect KRPhotoBrower::sourceRect(const QLabel* view) {
    Window* window = Application::shared().keyWindow();
    // A null view or no key window gives an empty rectangle at 0,0, from which the flight starts.
    if (!view || !window) return QRect();
    // A view inside the window maps to it directly; a view outside it is mapped through global
    // coordinates.
    const QPoint origin = window->isAncestorOf(view)
                              ? view->mapTo(window, QPoint(0, 0))
                              : window->mapFromGlobal(view->mapToGlobal(QPoint(0, 0)));
    return QRect(origin, view->size());
}

QRectF KRPhotoBrower::fittedRect(const QLabel* view) {
    const double W = Screen::width();
    const double H = Screen::height();
    // With no picture, the whole screen is the target.
    if (!view || view->pixmap().isNull()) return QRectF(0, 0, W, H);
    const QSizeF picture = view->pixmap().deviceIndependentSize();
    const double r = picture.width() / picture.height();
    const double s = W / H;
    // Fitted by aspect: a 1000 x 500 picture on a 375 x 667 screen has r = 2, above s of about
    // 0.56, so it takes the full width at 375 x 187.5, centred at y 239.75.
    const QSizeF size = r > s ? QSizeF(W, W / r) : QSizeF(r * H, H);
    return QRectF(QPointF((W - size.width()) / 2, (H - size.height()) / 2), size);
}

QLabel* KRPhotoBrower::flyingImageView(const QRectF& frame, const QPixmap& picture) {
    // Made without a parent and put on the key window, so it is not a child of the browser it
    // flies for; with no key window it has no parent.
    auto* view = new FitImageView();
    view->setObjectName("KRPhotoBrowerFlyingImage");
    view->setPixmap(picture);
    view->setGeometry(frame.toRect());
    if (Window* window = Application::shared().keyWindow()) window->addSubview(view);
    return view;
}

void KRPhotoBrower::show() {
    // The source's picture shows first; the loaded picture replaces it when it arrives.
    if (fromImageView_ && !fromImageView_->pixmap().isNull())
        targetImageView_->setPixmap(fromImageView_->pixmap());
    if (!targetImageURLStr_.isEmpty()) {
        // The loader answers only while its owner, the view, lives.
        ImageLoader::shared().load(targetImageView_, QUrl(targetImageURLStr_),
                                   [target = targetImageView_](const QImage& image) {
                                       // A failed load keeps the source's picture.
                                       if (!image.isNull())
                                           target->setPixmap(QPixmap::fromImage(image));
                                   });
    }
    open();
}

void KRPhotoBrower::showLocalImg() {
    if (fromImageView_ && !fromImageView_->pixmap().isNull())
        targetImageView_->setPixmap(fromImageView_->pixmap());
    // The file's picture replaces the source's; an image read as null gives an empty pixmap.
    if (!targetImageURLStr_.isEmpty())
        targetImageView_->setPixmap(QPixmap::fromImage(PictureReader::read(targetImageURLStr_)));
    open();
}

// Flies the source picture from its view to the fitted rectangle while the backdrop darkens.
void KRPhotoBrower::open() {
    const QRect from = sourceRect(fromImageView_);
    endTempFrame_ = fittedRect(fromImageView_);
    // The flying copy carries the source's picture, not the loaded one.
    QLabel* flying = flyingImageView(from, fromImageView_ ? fromImageView_->pixmap() : QPixmap());
    // The backdrop darkens over the same kFlightMs as the flight.
    Animations::animate(bgView_->graphicsEffect(), "opacity", kBackdropAlpha, kFlightMs, {},
                        Animations::easeIn());
    Animations::animate(flying, "geometry", endTempFrame_.toRect(), kFlightMs,
                        boundTo(this,
                                [this, flying] {
                                    // deleteLater defers the deletion, so hiding the copy right
                                    // after is still valid.
                                    flying->deleteLater();
                                    flying->hide();
                                    targetImageView_->show();
                                    toolBar_->show();
                                }),
                        Animations::easeIn());
}

// Flies the source picture back into its view while the browser fades out.
void KRPhotoBrower::disMiss() {
    // The source view's rectangle now, which may differ from where the flight started on opening.
    const QRect to = sourceRect(fromImageView_);
    QLabel* flying =
        flyingImageView(endTempFrame_, fromImageView_ ? fromImageView_->pixmap() : QPixmap());
    // The picture hides, so only the flying copy moves back.
    targetImageView_->hide();
    // The whole browser fades as one: the backdrop keeps its shade as a plain translucent
    // colour, since a fading view inside a fading view does not draw.
    const auto* shade = qobject_cast<QGraphicsOpacityEffect*>(bgView_->graphicsEffect());
    // Takes over the current shade: 0.8 gives alpha 204, and a close during the opening fade gives
    // less.
    const int alpha = qRound(255 * (shade ? shade->opacity() : kBackdropAlpha));
    bgView_->setGraphicsEffect(nullptr);
    bgView_->setStyleSheet(QString("background-color: rgba(0, 0, 0, %1);").arg(alpha));
    closeFlying(this, flying, to);
}

void KRPhotoBrower::closeFlying(QWidget* browser, QLabel* flying, const QRect& to) {
    // The fade starts from fully opaque and replaces any effect the browser had.
    QGraphicsOpacityEffect* fade = opacityOf(browser, 1.0);
    Animations::animate(fade, "opacity", 0.0, kFlightMs, {}, Animations::easeIn());
    // The flying picture lies on the window: it goes at the end even when the browser went.
    Animations::animate(
        flying, "geometry", to, kFlightMs,
        [flying, close = boundTo(browser,
                                 [browser] {
                                     browser->hide();
                                     browser->deleteLater();
                                 })]() mutable {
            // The browser goes first, then the flying copy, both through deleteLater.
            close();
            flying->hide();
            flying->deleteLater();
        },
        Animations::easeIn());
}

bool KRPhotoBrower::checkAlbumPermission(QWidget* fatherView) {
    // Any status other than Restricted or Denied lets the save go on.
    const auto status = PhotoAlbum::authorizationStatus();
    if (status != PhotoAlbum::AuthorizationStatus::Restricted &&
        status != PhotoAlbum::AuthorizationStatus::Denied)
        return true;
    // The second button, index 1, opens the settings and is coloured orange; the first is grey.
    auto* alert = new VTAlertView("提醒", "未设置相册访问权限，需要到系统【设置】中设置权限", 1, 2,
                                  fatherView, {"知道了", "去设置"});
    alert->setButtonColor(colorHex::colorWithHexString(look::kGreyText), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 1);
    alert->showWithCompletion([](VTAlertView*, qint64 index) {
        // Only the second button acts; index 0 does nothing more here.
        if (index != 1) return;
        // The page of the app in the system settings, where the album access is allowed.
        const QUrl settings(QString::fromLatin1(Application::kOpenSettingsURLString));
        // The settings page opens only when the application says it can.
        if (Application::shared().canOpenURL(settings)) Application::shared().openURL(settings);
    });
    // False even when the user goes to the settings: the save is not tried again.
    return false;
}

void KRPhotoBrower::reportSaved(bool ok) {
    // The toast stays one second, the same as kToastSeconds.
    HUDTool::showErrorOnTheWindow(ok ? "保存图片成功" : "保存图片失败", 1.0);
}

void KRPhotoBrower::saveImae() {
    if (!checkAlbumPermission(this)) return;
    // Saves what the view shows: the source's picture until a load or a file has replaced it.
    const QPixmap shown = targetImageView_->pixmap();
    // There is nothing to save before any picture is shown.
    if (shown.isNull()) return;
    // The toast comes also when the browser has closed before the write ends.
    PhotoAlbum::writeImage(shown.toImage(), Application::shared().keyWindow(), &reportSaved);
}
