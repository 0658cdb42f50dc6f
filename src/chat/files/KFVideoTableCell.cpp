#include "chat/files/KFVideoTableCell.h"

#include <QLabel>
#include <QLocale>

#include "chat/files/KFPickedAssetsViewController.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "services/AppImages.h"

namespace {
const QSize kThumbnailSize(120, 120);

QLabel* rowLabel(QWidget* parent, int y, int pixelSize, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setGeometry(90, y, Screen::width() - 150, 20);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(colour.name()));
    return label;
}
}  // namespace

KFVideoTableCell::KFVideoTableCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    videoImageView_ = new ImageView(contentView());
    videoImageView_->setObjectName("videoImageView");
    videoImageView_->setGeometry(20, 10, 60, 60);
    videoImageView_->setStyleSheet("background: green;");
    videoImageView_->setAttribute(Qt::WA_StyledBackground);
    videoName_ = rowLabel(contentView(), 10, 16, Qt::black);
    videoName_->setObjectName("videoName");
    videoSize_ = rowLabel(contentView(), 30, 14, Qt::lightGray);
    videoSize_->setObjectName("videoSize");
    videoDate_ = rowLabel(contentView(), 50, 14, Qt::lightGray);
    videoDate_->setObjectName("videoDate");
    pickedItemImageView_ = new ImageView(contentView());
    pickedItemImageView_->setObjectName("pickedItemImageView");
    pickedItemImageView_->setGeometry(Screen::width() - 50, 25, 30, 30);
    pickedItemImageView_->setImage(AppImages::imageNamed("ic_checkbox_pressed"));
    pickedItemImageView_->hide();
}

void KFVideoTableCell::setImageAsset(const PhotoLibrary::Asset& asset) {
    shownPath_ = asset.path;
    videoImageView_->setImage(QPixmap::fromImage(PhotoLibrary::thumbnail(asset, kThumbnailSize)));
    // A decoded frame replaces the drawn placeholder, if this row still shows the video.
    const QString path = asset.path;
    PhotoLibrary::videoFrame(asset, kThumbnailSize, this, [this, path](const QImage& frame) {
        if (!frame.isNull() && shownPath_ == path)
            videoImageView_->setImage(QPixmap::fromImage(frame));
    });
    videoDate_->setText(QLocale().toString(asset.creationDate.toLocalTime(), "MM-dd HH:mm"));
    videoName_->setText(asset.fileName);
    videoSize_->setText(KFPickedAssetsViewController::rowSizeText(asset.size));
}
