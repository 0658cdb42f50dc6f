/*
 * Builds the picker's album screen: a grid whose square thumbnails fill the screen width in four
 * columns, and a bar with a cancel button. The controller serves as the grid's data source and
 * delegate. The picture list comes back from a worker into pictures_, and the grid then reloads.
 * Each cell is a button that carries its picture's path as a property. A tap reads the whole
 * picture on a worker and hands it to the ImagePickerController holding this screen, unless a
 * cancel came first.
 */
#include "kits/AlbumViewController.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "kits/ImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "kits/PhotoLibrary.h"
#include "kits/PictureButtonCell.h"
#include "kits/PictureReader.h"
#include "platform/Label.h"
#include "platform/RunOnWorker.h"
#include "platform/Screen.h"

namespace {
constexpr int kAlbumColumns = 4;
constexpr int kSpacing = 2;
const QString kAlbumPictureCellIdentifier = QStringLiteral("AlbumPicture");
}  // namespace

AlbumViewController::AlbumViewController() {
    setTitle("照片");
}

void AlbumViewController::loadView() {
    auto* root = new QWidget();
    root->setObjectName("AlbumView");
    root->setStyleSheet("#AlbumView { background-color: white; }");
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Five gaps (one before each column and one after the last) are taken from the width, e.g.
    // (375 - 5 * 2) / 4 = 91 with integer division.
    const int side = (Screen::width() - (kAlbumColumns + 1) * kSpacing) / kAlbumColumns;
    thumbnailSize_ = QSize(side, side);
    auto* grid = new CollectionView(root);
    grid->setObjectName("AlbumGrid");
    grid->setBackgroundColor(grid->palette().color(QPalette::Window));
    grid->setItemSize(thumbnailSize_);
    grid->setSectionInset(QMargins(kSpacing, kSpacing, kSpacing, kSpacing));
    grid->setMinimumLineSpacing(kSpacing);
    grid->setMinimumInteritemSpacing(kSpacing);
    // Runs only when the grid makes a new cell, so each button is connected once. The path is read
    // at click time, so a reused cell chooses the picture it shows now.
    grid->registerCell(kAlbumPictureCellIdentifier, [this](const QString& identifier) {
        auto* cell = new PictureButtonCell(identifier);
        QPushButton* button = cell->button();
        button->setObjectName("AlbumPicture");
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this,
                [this, button] { choose(button->property("path").toString()); });
        return cell;
    });
    grid->setDataSource(this);
    grid->setDelegate(this);
    // Listing reads every file's header: it runs aside, and the grid fills when it is done.
    runOnWorker(this, &PhotoAlbum::pictures, [this, grid](const QStringList& pictures) {
        // The list is stored before reloadData, which numberOfItemsInSection answers from.
        pictures_ = pictures;
        if (pictures_.isEmpty()) {
            // The label is a child of the grid's content view and sits at its top-left inset.
            auto* empty = new Label("无照片", grid->contentView());
            empty->setAlignment(Qt::AlignCenter);
            empty->move(kSpacing, kSpacing);
            empty->adjustSize();
            empty->show();
        }
        grid->reloadData();
    });
    layout->addWidget(grid, 1);

    auto* bar = new QWidget(root);
    bar->setFixedHeight(44);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(15, 0, 15, 0);
    barLayout->addStretch();
    auto* cancel = new QPushButton("取消", bar);
    cancel->setFlat(true);
    cancel->setStyleSheet("QPushButton { border: none; color: #007AFF; font-size: 16px; }");
    connect(cancel, &QPushButton::clicked, this, [this] {
        // A picture still being read is dropped: the user cancelled.
        choosing_.clear();
        // The cast gives null when this screen is not inside an ImagePickerController, and then
        // nothing more happens.
        if (auto* picker = qobject_cast<ImagePickerController*>(navigationController()))
            picker->cancel();
    });
    barLayout->addWidget(cancel);
    layout->addWidget(bar);
    setView(root);
}

// The section argument is ignored: every section reports the whole list.
int AlbumViewController::numberOfItemsInSection(CollectionView*, int) {
    return int(pictures_.size());
}

CollectionCell* AlbumViewController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    auto* cell =
        static_cast<PictureButtonCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(
            kAlbumPictureCellIdentifier, indexPath));
    // at() requires the grid's item index to lie within pictures_.
    const QString& path = pictures_.at(indexPath.item());
    // The click handler set up in loadView reads this property.
    cell->button()->setProperty("path", path);
    PhotoLibrary::loadThumbnail(cell->button(), path, thumbnailSize_,
                                [cell](const QImage& thumbnail) { cell->setPicture(thumbnail); });
    return cell;
}

void AlbumViewController::choose(const QString& path) {
    // A tap while a picture is being read is ignored, not queued.
    if (!choosing_.isEmpty()) return;
    choosing_ = path;
    // The whole picture is decoded aside; the screen keeps moving meanwhile.
    runOnWorker(
        this, [path] { return PictureReader::read(path); },
        [this, path](const QImage& picture) {
            // After a cancel, choosing_ has been cleared or replaced by a later tap, so this
            // result is dropped.
            if (choosing_ != path) return;
            choosing_.clear();
            if (auto* picker = qobject_cast<ImagePickerController*>(navigationController()))
                picker->finishPicking(picture);
        });
}
