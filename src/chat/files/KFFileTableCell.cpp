#include "chat/files/KFFileTableCell.h"

#include <QLabel>

#include "chat/files/KFFileModel.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "services/AppImages.h"

namespace {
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

KFFileTableCell::KFFileTableCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    fileImageView_ = new ImageView(contentView());
    fileImageView_->setObjectName("fileImageView");
    fileImageView_->setGeometry(20, 10, 60, 60);
    fileName_ = rowLabel(contentView(), 10, 16, Qt::black);
    fileName_->setObjectName("fileName");
    fileSize_ = rowLabel(contentView(), 30, 14, Qt::lightGray);
    fileSize_->setObjectName("fileSize");
    fileDate_ = rowLabel(contentView(), 50, 14, Qt::lightGray);
    fileDate_->setObjectName("fileDate");
    pickedItemImageView_ = new ImageView(contentView());
    pickedItemImageView_->setObjectName("pickedItemImageView");
    pickedItemImageView_->setGeometry(Screen::width() - 50, 25, 30, 30);
    pickedItemImageView_->setImage(AppImages::imageNamed("ic_checkbox_pressed"));
    pickedItemImageView_->hide();
}

QString KFFileTableCell::iconNameForFile(const QString& fileName) {
    const QString last = fileName.section('/', -1);
    const qsizetype dot = last.lastIndexOf('.');
    const QString extension = dot < 0 ? QString() : last.mid(dot + 1).toLower();
    if (extension == "doc" || extension == "docx") return "custom_file_doc";
    if (extension == "xls" || extension == "xlsx") return "custom_file_xlsx";
    if (extension == "pdf") return "custom_file_pdf";
    if (extension == "mp3") return "custom_file_mov";
    return "custom_file_rar";
}

void KFFileTableCell::configureWithModel(const KFFileModel& model) {
    fileName_->setText(model.fileName);
    fileSize_->setText(model.fileSize);
    fileDate_->setText(model.fileDate);
    fileImageView_->setImage(AppImages::imageNamed(iconNameForFile(model.fileName)));
}
