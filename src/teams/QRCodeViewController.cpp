/*
 * Lays out the QR screen and loads its code image. setupUI centres a 210-square image with the
 * caption above and the save button below, then hands the label and codeImageURL's address to
 * ImageLoader. saveCodeImg writes the pixmap the label holds at that moment into the photo album,
 * and refuses while none has arrived.
 */
#include "teams/QRCodeViewController.h"

#include <QPushButton>

#include "kits/ImageLoader.h"
#include "kits/PhotoAlbum.h"
#include "platform/BoundTo.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

void QRCodeViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    customNavBar()->titleLabel()->setText(QStringLiteral("二维码"));
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    setupUI();
}

QUrl QRCodeViewController::codeImageURL() const {
    // toPercentEncoding escapes every reserved character, so "x=1&y=2" becomes "x%3D1%26y%3D2" and
    // stays inside the url value.
    const QString escaped = QString::fromLatin1(QUrl::toPercentEncoding(urlStr_));
    // Joined, not formatted: the escaped link is full of "%".
    return QUrl(Settings::apiBaseUrl() + "QRcode/generate?url=" + escaped +
                    "&w=" + QString::number(kRequestedWidth),
                QUrl::StrictMode);
}

void QRCodeViewController::setupUI() {
    const int width = Screen::width();
    // Centres the image vertically; a 667-high screen gives a top of 228.
    const int imageTop = (Screen::height() - kImageSide) / 2;
    codeImg_ = new Label(view());
    codeImg_->setObjectName("codeImg");
    // Scaling fits the 240-wide image the request asks for into the 210 square.
    codeImg_->setScaledContents(true);
    codeImg_->setGeometry((width - kImageSide) / 2, imageTop, kImageSide, kImageSide);
    codeImg_->show();

    msgLabel_ = new Label(QStringLiteral("扫描一下二维码加入该团队"), view());
    msgLabel_->setObjectName("msgLabel");
    msgLabel_->setAlignment(Qt::AlignCenter);
    msgLabel_->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    msgLabel_->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kTitleText));
    // The 25-high caption ends 30 above the image; the 44-high button, as wide as the image, sits
    // 30 below it.
    msgLabel_->setGeometry((width - 300) / 2, imageTop - 30 - 25, 300, 25);
    msgLabel_->show();

    saveButton_ = new QPushButton(QStringLiteral("将二维码保存至相册"), view());
    saveButton_->setObjectName("saveButton");
    saveButton_->setFocusPolicy(Qt::NoFocus);
    saveButton_->setStyleSheet(look::filledButtonStyle(look::kBrandOrange));
    saveButton_->setGeometry((width - kImageSide) / 2, imageTop + kImageSide + 30, kImageSide, 44);
    saveButton_->show();
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveCodeImg(); });

    ImageLoader::shared().setImage(codeImg_, codeImageURL());
}

void QRCodeViewController::saveCodeImg() {
    // Until the loader has set an image, the label's pixmap is null.
    const QPixmap shown = codeImg_->pixmap();
    if (shown.isNull()) {
        HUDTool::showErrorOnTheWindow(QStringLiteral("图片尚未加载"), 1.0);
        return;
    }
    // The callback only shows a notice of the outcome; this screen is passed as the write's
    // context.
    PhotoAlbum::writeImage(shown.toImage(), this, [](bool ok) {
        HUDTool::showErrorOnTheWindow(
            ok ? QStringLiteral("保存图片成功") : QStringLiteral("保存图片失败"), 1.0);
    });
}
