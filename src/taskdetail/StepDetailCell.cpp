/*
 * Builds one step row of a task's step list. setDataDic puts the step number and the link-checked
 * description into their labels and rebuilds the pictures from the attachment text. buildPictures
 * fills imgURLs_ and one label per picture, and it sets imgViewHeight_ and labelBottom_. layoutRow
 * then places every view from those two values and the text height, and rowHeight adds up the same
 * parts for the owner. A single picture whose real size arrives later triggers a new layout and,
 * if the height changed, the size-changed handler. A tap on any picture opens the photo browser on
 * imgURLs_ at that index.
 */
#include "taskdetail/StepDetailCell.h"

#include "cases/DetailViews.h"
#include "cases/LinkDetection.h"
#include "kits/ImageLoader.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TappableRangeLabel.h"
#include "services/AppKeys.h"
#include "services/KRMultiplePhotoBrower.h"
#include "services/Look.h"

namespace {
constexpr int kStepTextLeft = 60;
constexpr int kTop = 10;
}  // namespace

// The 70-point tile is scaled by the screen width, so a 414-point screen gives 414 × 70 / 375 ≈
// 77.3.
qreal StepDetailCell::tileSide() {
    return Screen::width() * 70.0 / 375.0;
}

StepDetailCell::StepDetailCell(QWidget* parent) : QWidget(parent) {
    DetailViews::setBackground(this, look::kWhite);
    lineView_ = DetailViews::filled(this, look::kBrandOrange);
    topMaskView_ = DetailViews::filled(this, look::kWhite);
    topMaskView_->setObjectName("topMaskView");
    bottomMaskView_ = DetailViews::filled(this, look::kWhite);
    bottomMaskView_->setObjectName("bottomMaskView");
    flagView_ = new QWidget(this);
    flagView_->setAttribute(Qt::WA_StyledBackground);
    flagView_->setStyleSheet(QString("background:%1;border:1px solid %2;border-radius:5px;")
                                 .arg(look::kWhite)
                                 .arg(look::kBrandOrange));
    setpNumLabel_ = DetailViews::label(this, look::kCaptionFontSize, look::kTitleText);
    setpNumLabel_->setObjectName("setpNumLabel");
    setpNumLabel_->setAlignment(Qt::AlignCenter);
    stepInfoLabel_ = new TappableRangeLabel(this);
    stepInfoLabel_->setObjectName("stepInfoLabel");
    imgView_ = DetailViews::filled(this, look::kWhite);
    imgView_->setObjectName("imgView");
    // These values stand until the first data arrives: one row of tiles, with a 15-point gap below
    // it.
    imgViewHeight_ = tileSide();
    labelBottom_ = tileSide() + 15;
}

void StepDetailCell::setDataDic(const QJsonObject& step) {
    dataDic_ = step;
    if (step.contains("stepNo"))
        setpNumLabel_->setText(step.value("stepNo").toVariant().toString());
    if (step.contains("stepInfo")) urlValidation(step.value("stepInfo").toVariant().toString());
    // The previous step's pictures are deleted first, so a reused cell never stacks new labels on
    // old ones.
    for (QWidget* child : imgView_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    if (step.contains("stepAttach")) buildPictures(step.value("stepAttach").toVariant().toString());
    // Layout runs last, once the text and the picture heights are both final.
    layoutRow();
}

void StepDetailCell::urlValidation(const QString& text) {
    LinkDetection::apply(stepInfoLabel_, text, LinkDetection::matches(text));
}

void StepDetailCell::buildPictures(const QString& attachments) {
    QStringList entries;
    // Empty pieces from doubled or trailing commas are dropped, so "a|x.jpg,,b|y.jpg," yields two
    // entries.
    for (const QString& entry : attachments.split(','))
        if (!entry.isEmpty()) entries.append(entry);
    const QString base = storedText(StoredKey::kImgURLHeader);
    imgURLs_.clear();
    for (const QString& entry : entries) {
        const QStringList parts = entry.split('|');
        // An entry is split at '|', and the part after it is appended to the stored URL header, so
        // "1|a/b.jpg" becomes header + "a/b.jpg". An entry without exactly two parts still gets an
        // empty URL, which keeps indexes aligned with the picture labels.
        imgURLs_.append(parts.size() == 2 ? base + parts[1] : QString());
    }
    const int n = int(entries.size());
    // With no pictures the area collapses to zero height, and labelBottom_ becomes a plain
    // 10-point bottom margin.
    if (n == 0) {
        imgView_->hide();
        imgViewHeight_ = 0;
        labelBottom_ = 10;
        return;
    }
    imgView_->show();
    const auto makePicture = [this](int index) {
        auto* picture = new Label(imgView_);
        picture->setObjectName("stepPicture");
        picture->setScaledContents(true);
        // Each picture captures its own index, so a tap opens the browser at that picture.
        Gestures::onTap(picture, [this, index] { imgViewClick(index); });
        picture->show();
        return picture;
    };
    if (n == 1) {
        QLabel* picture = makePicture(0);
        const QString url = imgURLs_.first();
        // A size found in the memory cache gives the first layout the right aspect. Without one,
        // the picture takes the full 140 box until it loads.
        const QSizeF size = cachedImageSize(url);
        layoutSinglePicture(picture, size);
        if (!url.isEmpty()) {
            // The guard covers a label that a later setDataDic deleted before the load finished;
            // the callback then does nothing.
            const QPointer<QLabel> guard(picture);
            ImageLoader::shared().load(picture, QUrl(url), [this, guard](const QImage& image) {
                if (!guard || image.isNull()) return;
                guard->setPixmap(QPixmap::fromImage(image));
                const qreal before = imgViewHeight_;
                layoutSinglePicture(guard, image.size());
                layoutRow();
                // The owner is told only when the height really changed, which avoids needless
                // reflows of the list.
                if (before != imgViewHeight_ && sizeChanged_) sizeChanged_();
            });
        }
        return;
    }
    const qreal s = tileSide();
    for (int i = 0; i < n; ++i) {
        QLabel* tile = makePicture(i);
        tile->setScaledContents(false);
        tile->setAlignment(Qt::AlignCenter);
        DetailViews::setBackground(tile, look::kTileGrey);
        // Tiles fill three columns with an 8-point gap, so index 4 lands at row 1, column 1, at (s
        // + 8, s + 8).
        const int row = i / 3;
        const int column = i % 3;
        tile->setGeometry(int(column * (s + 8)), int(row * (s + 8)), int(s), int(s));
        if (!imgURLs_[i].isEmpty()) {
            const QPointer<QLabel> guard(tile);
            ImageLoader::shared().load(tile, QUrl(imgURLs_[i]), [guard, s](const QImage& image) {
                if (!guard || image.isNull()) return;
                // Fill the square keeping the picture's aspect, cropping the overflow.
                guard->setPixmap(QPixmap::fromImage(image.scaled(
                    int(s), int(s), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
            });
        }
    }
    // The row count is n / 3 rounded up. With n = 4 and s = 70 that gives 2 rows, a height of 2 ×
    // 70 + 8 = 148 and a labelBottom_ of 163.
    const int rows = (n - 1) / 3 + 1;
    imgViewHeight_ = rows * s + (rows - 1) * 8;
    labelBottom_ = imgViewHeight_ + 15;
}

void StepDetailCell::layoutSinglePicture(QLabel* picture, const QSizeF& size) {
    // The longer side is scaled to 140 and the aspect is kept: 400×200 becomes 140×70, and 300×600
    // becomes 70×140.
    qreal w = 140, h = 140;
    // A picture whose size is not known (yet) takes the whole 140-point box.
    if (size.width() > 0 && size.height() > 0) {
        if (size.width() > size.height())
            h = size.height() * 140 / size.width();
        else
            w = size.width() * 140 / size.height();
    }
    picture->setGeometry(0, 0, int(w), int(h));
    imgViewHeight_ = h;
    labelBottom_ = h + 15;
}

QSizeF StepDetailCell::cachedImageSize(const QString& url) {
    // An empty URL or a picture absent from the memory cache both give an empty size.
    if (url.isEmpty()) return {};
    const QImage image = ImageLoader::shared().memoryImage(QUrl(url));
    return image.isNull() ? QSizeF() : QSizeF(image.size());
}

QList<QLabel*> StepDetailCell::pictureViews() const {
    // The browser gets these labels alongside imgURLs_, so imgView_'s direct children must be only
    // the picture labels.
    return imgView_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

void StepDetailCell::imgViewClick(int index) {
    KRMultiplePhotoBrower::showImageWithUrls(imgURLs_, pictureViews(), index);
}

int StepDetailCell::rowHeight() const {
    // This adds the same parts layoutRow uses: the top margin, the text height at the width minus
    // 60 left and 15 right, and labelBottom_, which is the picture height plus 15.
    return kTop + stepInfoLabel_->heightForWidth(width() - kStepTextLeft - 15) + int(labelBottom_);
}

void StepDetailCell::layoutRow() {
    const int textWidth = width() - kStepTextLeft - 15;
    const int textHeight = stepInfoLabel_->heightForWidth(textWidth);
    setpNumLabel_->setGeometry(0, kTop, 36, 20);
    flagView_->setGeometry(40, kTop + 5, 10, 10);
    // The orange line spans the full row height. The white masks were created after it, so they
    // stack over the line above and below the flag's 10-point square.
    lineView_->setGeometry(44, 0, 2, height());
    topMaskView_->setGeometry(40, 0, 10, kTop + 5);
    bottomMaskView_->setGeometry(40, kTop + 15, 10, std::max(0, height() - kTop - 15));
    stepInfoLabel_->setGeometry(kStepTextLeft, kTop, textWidth, textHeight);
    imgView_->setGeometry(kStepTextLeft, kTop + textHeight + 8, textWidth, int(imgViewHeight_));
    // The flag and the number are raised so they draw over the line and both masks.
    flagView_->raise();
    setpNumLabel_->raise();
}

void StepDetailCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // All geometry depends on the width, so every resize lays the row out again.
    layoutRow();
}
