#include "kits/AlbumViewController.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kits/ImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "kits/PictureReader.h"
#include "platform/Screen.h"

namespace {
constexpr int kColumns = 4;
constexpr int kSpacing = 2;

// The middle square of the picture, `side` points wide.
QImage squareThumbnail(const QString& path, int side) {
    QImage picture = PictureReader::readScaled(path, QSize(side, side) * 4);
    if (picture.isNull()) return picture;
    const QImage filled =
        picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return filled.copy((filled.width() - side) / 2, (filled.height() - side) / 2, side, side);
}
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

    auto* scroll = new QScrollArea(root);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new QWidget();
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    gridLayout->setSpacing(kSpacing);
    gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    const int side = (Screen::width() - (kColumns + 1) * kSpacing) / kColumns;
    const QStringList pictures = PhotoAlbum::pictures();
    for (int i = 0; i < pictures.size(); ++i) {
        const QString& path = pictures[i];
        auto* cell = new QPushButton(grid);
        cell->setObjectName("AlbumPicture");
        cell->setProperty("path", path);
        cell->setFlat(true);
        cell->setFixedSize(side, side);
        cell->setIconSize(QSize(side, side));
        cell->setIcon(QPixmap::fromImage(squareThumbnail(path, side)));
        connect(cell, &QPushButton::clicked, this, [this, path] { choose(path); });
        gridLayout->addWidget(cell, i / kColumns, i % kColumns);
    }
    if (pictures.isEmpty()) {
        auto* empty = new QLabel("无照片", grid);
        empty->setAlignment(Qt::AlignCenter);
        gridLayout->addWidget(empty, 0, 0, 1, kColumns);
    }
    scroll->setWidget(grid);
    layout->addWidget(scroll, 1);

    auto* bar = new QWidget(root);
    bar->setFixedHeight(44);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(15, 0, 15, 0);
    barLayout->addStretch();
    auto* cancel = new QPushButton("取消", bar);
    cancel->setFlat(true);
    cancel->setStyleSheet("QPushButton { border: none; color: #007AFF; font-size: 16px; }");
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (auto* picker = qobject_cast<ImagePickerController*>(navigationController()))
            picker->cancel();
    });
    barLayout->addWidget(cancel);
    layout->addWidget(bar);
    setView(root);
}

void AlbumViewController::choose(const QString& path) {
    auto* picker = qobject_cast<ImagePickerController*>(navigationController());
    if (picker) picker->finishPicking(PictureReader::read(path));
}
