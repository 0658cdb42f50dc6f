/*
 * Builds the picker screen by hand: a dark bar holding cancel, a count and done, above a grid
 * whose cells are picture buttons with a corner mark. The album is listed on a worker and fills
 * the grid when the list returns, and each visible cell's thumbnail is made through ImageLoader.
 * Choices live in chosen_ as paths in tap order, and updateMarks redraws the visible marks, the
 * count and the done button from them. Finishing reads the chosen files on a worker and hands the
 * pictures to onFinishPicking unless the user cancelled first.
 */
#include "kits/MultiImagePickerController.h"

#include <QImageReader>
#include <QPushButton>

#include "kits/ImageLoader.h"
#include "kits/PhotoAlbum.h"
#include "kits/PickerMark.h"
#include "kits/PictureButtonCell.h"
#include "platform/Label.h"
#include "platform/RunOnWorker.h"
#include "platform/Screen.h"

namespace {
constexpr int kPickerColumns = 4;
constexpr int kGap = 2;
constexpr int kBar = 64;
const QString kPictureCellIdentifier = QStringLiteral("picture");

// The picture decoded at the size that covers the square and cut to the square's middle: it
// fills its tile, so the mark in the tile's corner always lies on the picture.
QImage thumbnail(const QString& path, int side) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Decoding at the covering size avoids decoding the full picture: 4000×3000 into side 91
    // becomes 121×91, and the crop keeps 91×91 from x = 15. When the header gives no size, the
    // full picture is decoded and then cropped.
    if (size.isValid())
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    const QImage picture = reader.read();
    // A picture that fails to read is null, and its crop stays null.
    const int square = qMin(picture.width(), picture.height());
    return picture.copy((picture.width() - square) / 2, (picture.height() - square) / 2, square,
                        square);
}

// The pictures at full size in the order given; those that cannot be read are left out.
QList<QImage> readAll(const QStringList& paths) {
    QList<QImage> images;
    for (const QString& path : paths) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull()) images.append(image);
    }
    return images;
}

QPushButton* barButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: none; background: transparent; font-size: 16px; }"
        "QPushButton:disabled { color: rgba(255, 255, 255, 110); }"));
    return button;
}
}  // namespace

// A limit below 1 becomes 1, so at least one picture can always be chosen.
MultiImagePickerController::MultiImagePickerController(int maximumCount, QObject* parent)
    : ViewController(parent), maximumCount_(qMax(1, maximumCount)) {}

void MultiImagePickerController::loadView() {
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("MultiImagePicker"));
    root->setAttribute(Qt::WA_StyledBackground, true);
    root->setStyleSheet(QStringLiteral("#MultiImagePicker { background: white; }"));
    setView(root);
    const int w = Screen::width();

    auto* bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("pickerBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#pickerBar { background: #2B2B2B; }"));
    bar->setGeometry(0, 0, w, kBar);
    auto* cancel = barButton(QStringLiteral("取消"), bar);
    cancel->setGeometry(8, 20, 60, 44);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Pictures still being read are dropped: the user cancelled.
        finishing_ = false;
        dismissViewController(true);
    });
    countLabel_ = new Label(bar);
    countLabel_->setAlignment(Qt::AlignCenter);
    countLabel_->setStyleSheet(QStringLiteral("color: white; font-size: 17px;"));
    countLabel_->setGeometry(80, 20, w - 160, 44);
    doneButton_ = barButton(QStringLiteral("完成"), bar);
    doneButton_->setGeometry(w - 68, 20, 60, 44);
    connect(doneButton_, &QPushButton::clicked, this, [this] { finish(); });

    // Four tiles and five 2-pixel gaps fill the width: 375 pixels give (375 − 10) / 4 = 91 per
    // tile, and integer division drops the remainder.
    side_ = (w - (kPickerColumns + 1) * kGap) / kPickerColumns;
    grid_ = new CollectionView(root);
    grid_->setGeometry(0, kBar, w, Screen::height() - kBar);
    grid_->setItemSize(QSizeF(side_, side_));
    grid_->setSectionInset(QMargins(kGap, kGap, kGap, kGap));
    grid_->setMinimumLineSpacing(kGap);
    grid_->setMinimumInteritemSpacing(kGap);
    grid_->registerCell(kPictureCellIdentifier, [this](const QString& identifier) {
        auto* cell = new PictureButtonCell(identifier);
        QPushButton* button = cell->button();
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
        // The index is read when the tap happens, because cells are reused and
        // cellForItemAtIndexPath rewrites the property for each item.
        connect(button, &QPushButton::clicked, this,
                [this, button] { toggle(button->property("index").toInt()); });
        auto* mark = new PickerMark(button);
        mark->setGeometry(side_ - 26, 4, 22, 22);
        return cell;
    });
    grid_->setDataSource(this);
    grid_->setDelegate(this);
    // Until the listing returns, the grid is empty; this shows 0/limit and disables done.
    updateMarks();
    // Listing reads every file's header: it runs aside, and the grid fills when it is done.
    runOnWorker(this, &PhotoAlbum::pictures, [this](const QStringList& pictures) {
        pictures_ = pictures;
        grid_->reloadData();
    });
}

int MultiImagePickerController::numberOfItemsInSection(CollectionView*, int) {
    return int(pictures_.size());
}

CollectionCell* MultiImagePickerController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                   const IndexPath& indexPath) {
    auto* cell = static_cast<PictureButtonCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kPictureCellIdentifier, indexPath));
    const int index = indexPath.item();
    const QString& path = pictures_.at(index);
    QPushButton* button = cell->button();
    button->setObjectName(QStringLiteral("picture%1").arg(index));
    button->setProperty("index", index);
    showMark(cell);
    const int side = side_;
    // The button owns the load, so when a reused cell asks for another item's thumbnail, the older
    // answer is dropped; the key holds the tile size, so a tile of another size is not served from
    // the cache.
    ImageLoader::shared().loadMade(
        button, QStringLiteral("album cover %1 %2").arg(side).arg(path),
        [path, side] { return thumbnail(path, side); },
        [cell](const QImage& picture) { cell->setPicture(picture); });
    return cell;
}

void MultiImagePickerController::toggle(int index) {
    if (index < 0 || index >= pictures_.size()) return;
    const QString path = pictures_[index];
    // Pictures are chosen by path. Removing one renumbers those after it, so with [a, b, c]
    // unmarking b makes c number 2; at the limit, taps on unmarked pictures change nothing.
    if (chosen_.contains(path))
        chosen_.removeAll(path);
    else if (chosen_.size() < maximumCount_)
        chosen_.append(path);
    updateMarks();
}

void MultiImagePickerController::showMark(PictureButtonCell* cell) const {
    auto* mark = cell->button()->findChild<PickerMark*>(QStringLiteral("mark"));
    const int index = cell->button()->property("index").toInt();
    // An unchosen picture gives -1 and an empty mark; the first one chosen shows 1.
    const qsizetype order = chosen_.indexOf(pictures_.value(index));
    mark->setText(order < 0 ? QString() : QString::number(order + 1));
}

void MultiImagePickerController::updateMarks() {
    // Each pointer is checked because toggle can run before loadView has built the screen.
    if (grid_)
        for (CollectionCell* cell : grid_->visibleCells())
            showMark(static_cast<PictureButtonCell*>(cell));
    if (countLabel_)
        countLabel_->setText(QStringLiteral("%1/%2").arg(chosen_.size()).arg(maximumCount_));
    // Done stays off while reading is under way, so it cannot start a second read.
    if (doneButton_) doneButton_->setEnabled(!chosen_.isEmpty() && !finishing_);
}

void MultiImagePickerController::finish() {
    if (finishing_) return;
    finishing_ = true;
    updateMarks();
    // The chosen pictures are decoded aside; the screen keeps moving meanwhile.
    runOnWorker(
        this, [paths = chosen_] { return readAll(paths); },
        [this](const QList<QImage>& images) {
            // Dropped when cancel has cleared the flag. The paths were copied when done was
            // tapped, so taps made during reading do not change what is reported.
            if (!finishing_) return;
            // Cleared before the handler runs, so the picker can finish again if it stays shown.
            finishing_ = false;
            updateMarks();
            if (onFinishPicking) onFinishPicking(images);
        });
}
