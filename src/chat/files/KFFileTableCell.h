#pragma once
#include "chat/files/KFPickerRowCell.h"

class ImageView;
class KFFileModel;
class QLabel;

// A file row of the folder pickers: type icon, name, size, date and the picked mark.
class KFFileTableCell : public KFPickerRowCell {
    Q_OBJECT
public:
    explicit KFFileTableCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = {},
                             QWidget* parent = nullptr);
    void configureWithModel(const KFFileModel& model);
    // The icon's picture name for a file name.
    static QString iconNameForFile(const QString& fileName);

    ImageView* fileImageView() const { return pictureView_; }
    QLabel* fileName() const { return nameLabel_; }
    QLabel* fileSize() const { return sizeLabel_; }
    QLabel* fileDate() const { return dateLabel_; }
};
