#pragma once
#include "platform/TableCell.h"

class ImageView;
class QLabel;

// A row of the file and video pickers: a 60-point picture, the name, size and date lines and
// the picked mark on the right. The parts are named after what the row lists ("file" gives
// "fileImageView", "fileName", "fileSize", "fileDate").
class KFPickerRowCell : public TableCell {
    Q_OBJECT
public:
    ImageView* pickedItemImageView() const { return pickedItemImageView_; }

protected:
    KFPickerRowCell(const QString& kind, CellStyle style, const QString& reuseIdentifier,
                    QWidget* parent);

    ImageView* pictureView_;
    QLabel* nameLabel_;
    QLabel* sizeLabel_;
    QLabel* dateLabel_;

private:
    ImageView* pickedItemImageView_;
};
