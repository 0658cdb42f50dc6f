#include "kits/MultiImagePickerController.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "kits/PhotoAlbum.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"

namespace {
constexpr int kColumns = 4;
constexpr int kGap = 2;
constexpr int kBar = 64;

QPixmap thumbnail(const QString& path, int side) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    return QPixmap::fromImage(reader.read());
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
    connect(cancel, &QPushButton::clicked, this, [this] { dismissViewController(true); });
    countLabel_ = new QLabel(bar);
    countLabel_->setAlignment(Qt::AlignCenter);
    countLabel_->setStyleSheet(QStringLiteral("color: white; font-size: 17px;"));
    countLabel_->setGeometry(80, 20, w - 160, 44);
    doneButton_ = barButton(QStringLiteral("完成"), bar);
    doneButton_->setGeometry(w - 68, 20, 60, 44);
    connect(doneButton_, &QPushButton::clicked, this, [this] { finish(); });

    auto* grid = new ScrollView(root);
    grid->setGeometry(0, kBar, w, Screen::height() - kBar);
    pictures_ = PhotoAlbum::pictures();
    const int side = (w - (kColumns + 1) * kGap) / kColumns;
    for (int i = 0; i < pictures_.size(); ++i) {
        auto* cell = new QPushButton(grid->contentView());
        cell->setFocusPolicy(Qt::NoFocus);
        cell->setObjectName(QStringLiteral("picture%1").arg(i));
        cell->setIcon(thumbnail(pictures_[i], side));
        cell->setIconSize(QSize(side, side));
        cell->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
        cell->setGeometry(kGap + (i % kColumns) * (side + kGap),
                          kGap + (i / kColumns) * (side + kGap), side, side);
        connect(cell, &QPushButton::clicked, this, [this, i] { toggle(i); });
        auto* mark = new QLabel(cell);
        mark->setObjectName(QStringLiteral("mark"));
        mark->setAlignment(Qt::AlignCenter);
        mark->setGeometry(side - 26, 4, 22, 22);
        cells_.append(cell);
    }
    const int rows = (int(pictures_.size()) + kColumns - 1) / kColumns;
    grid->setContentSize(QSizeF(w, kGap + rows * (side + kGap)));
    updateMarks();
}

void MultiImagePickerController::toggle(int index) {
    if (index < 0 || index >= pictures_.size()) return;
    const QString path = pictures_[index];
    if (chosen_.contains(path))
        chosen_.removeAll(path);
    else if (chosen_.size() < maximumCount_)
        chosen_.append(path);
    updateMarks();
}

void MultiImagePickerController::updateMarks() {
    for (int i = 0; i < cells_.size(); ++i) {
        auto* mark = cells_[i]->findChild<QLabel*>(QStringLiteral("mark"));
        const qsizetype order = chosen_.indexOf(pictures_[i]);
        mark->setText(order < 0 ? QString() : QString::number(order + 1));
        mark->setStyleSheet(order < 0
                                ? QStringLiteral("border: 2px solid white; border-radius: 11px;")
                                : QStringLiteral("background: #1AAD19; color: white;"
                                                 " border-radius: 11px; font-size: 13px;"));
    }
    if (countLabel_)
        countLabel_->setText(QStringLiteral("%1/%2").arg(chosen_.size()).arg(maximumCount_));
    if (doneButton_) doneButton_->setEnabled(!chosen_.isEmpty());
}

void MultiImagePickerController::finish() {
    QList<QImage> images;
    for (const QString& path : std::as_const(chosen_)) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull()) images.append(image);
    }
    if (onFinishPicking) onFinishPicking(images);
}
