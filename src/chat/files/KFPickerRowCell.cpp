/*
 * Builds the fixed layout shared by the file and video rows: a picture on the left, three stacked
 * one-line labels beside it, and the picked mark on the right, hidden until a controller shows it.
 * Part names start with the kind string the subclass passes.
 */
#include "chat/files/KFPickerRowCell.h"

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Look.h"

namespace {
QLabel* rowLabel(QWidget* parent, const QString& name, int y, int pixelSize, const QColor& colour) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    // Labels start at 90, right of the picture that ends at 80, and end 60 from the right edge,
    // which is 10 short of the 30-point mark placed at width - 50.
    label->setGeometry(90, y, Screen::width() - 150, 20);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(colour.name()));
    return label;
}
}  // namespace

KFPickerRowCell::KFPickerRowCell(const QString& kind, CellStyle style,
                                 const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    pictureView_ = new ImageView(contentView());
    pictureView_->setObjectName(kind + "ImageView");
    pictureView_->setGeometry(20, 10, 60, 60);
    nameLabel_ = rowLabel(contentView(), kind + "Name", 10, look::kTitleFontSize, Qt::black);
    sizeLabel_ = rowLabel(contentView(), kind + "Size", 30, look::kBodyFontSize, Qt::lightGray);
    dateLabel_ = rowLabel(contentView(), kind + "Date", 50, look::kBodyFontSize, Qt::lightGray);
    pickedItemImageView_ = new ImageView(contentView());
    pickedItemImageView_->setObjectName("pickedItemImageView");
    pickedItemImageView_->setGeometry(Screen::width() - 50, 25, 30, 30);
    pickedItemImageView_->setImage(AppImages::imageNamed("ic_checkbox_pressed"));
    pickedItemImageView_->hide();
}
