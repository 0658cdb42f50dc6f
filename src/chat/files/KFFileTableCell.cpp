/*
 * Fills a file row from a KFFileModel: the name, size and date texts go to the row's labels, and
 * the icon is chosen from the file name's extension.
 */
#include "chat/files/KFFileTableCell.h"

#include <QLabel>

#include "chat/files/KFFileModel.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "services/AppImages.h"

KFFileTableCell::KFFileTableCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : KFPickerRowCell("file", style, reuseIdentifier, parent) {}

// Only the part after the last '/' counts, and its extension is compared in lower case, so
// "a/Report.DOCX" gives custom_file_doc; a name with no dot, or any extension not listed, gets
// custom_file_rar.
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
    nameLabel_->setText(model.fileName);
    sizeLabel_->setText(model.fileSize);
    dateLabel_->setText(model.fileDate);
    pictureView_->setImage(AppImages::imageNamed(iconNameForFile(model.fileName)));
}
