#pragma once
#include "platform/TableCell.h"

class ImageView;
class KFFileModel;
class QLabel;

// A file row of the folder pickers: type icon, name, size, date and the picked mark.
class KFFileTableCell : public TableCell {
    Q_OBJECT
public:
    explicit KFFileTableCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = {},
                             QWidget* parent = nullptr);
    void configureWithModel(const KFFileModel& model);
    // The icon's picture name for a file name.
    static QString iconNameForFile(const QString& fileName);

    ImageView* fileImageView() const { return fileImageView_; }
    QLabel* fileName() const { return fileName_; }
    QLabel* fileSize() const { return fileSize_; }
    QLabel* fileDate() const { return fileDate_; }
    ImageView* pickedItemImageView() const { return pickedItemImageView_; }

private:
    ImageView* fileImageView_;
    QLabel* fileName_;
    QLabel* fileSize_;
    QLabel* fileDate_;
    ImageView* pickedItemImageView_;
};
