/*
 * Fills a video row of the picker from a photo-library asset: a drawn thumbnail at once, then a
 * decoded frame when one arrives, with the date in local time, the name and the row's size text.
 */
#include "chat/files/KFVideoTableCell.h"

#include <QLabel>
#include <QLocale>

#include "chat/files/KFPickedAssetsViewController.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "services/AppImages.h"

namespace {
const QSize kThumbnailSize(120, 120);
}  // namespace

KFVideoTableCell::KFVideoTableCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : KFPickerRowCell("video", style, reuseIdentifier, parent) {
    // The green fill shows behind the picture; WA_StyledBackground is what lets a style sheet
    // background paint on this widget.
    pictureView_->setStyleSheet("background: green;");
    pictureView_->setAttribute(Qt::WA_StyledBackground);
}

void KFVideoTableCell::setImageAsset(const PhotoLibrary::Asset& asset) {
    // Recorded before the frame request so the callback can tell whether the row was refilled with
    // another asset meanwhile, and drop a late frame.
    shownPath_ = asset.path;
    pictureView_->setImage(QPixmap::fromImage(PhotoLibrary::thumbnail(asset, kThumbnailSize)));
    // A decoded frame replaces the drawn placeholder, if this row still shows the video.
    const QString path = asset.path;
    PhotoLibrary::videoFrame(asset, kThumbnailSize, this, [this, path](const QImage& frame) {
        if (!frame.isNull() && shownPath_ == path)
            pictureView_->setImage(QPixmap::fromImage(frame));
    });
    dateLabel_->setText(QLocale().toString(asset.creationDate.toLocalTime(), "MM-dd HH:mm"));
    nameLabel_->setText(asset.fileName);
    sizeLabel_->setText(KFPickedAssetsViewController::rowSizeText(asset.size));
}
