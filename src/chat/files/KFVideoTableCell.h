#pragma once
#include "chat/files/KFPickerRowCell.h"
#include "kits/PhotoLibrary.h"

class ImageView;
class QLabel;

// A video row of the video picker: thumbnail, name, size, date and the picked mark.
class KFVideoTableCell : public KFPickerRowCell {
    Q_OBJECT
public:
    explicit KFVideoTableCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = {},
                              QWidget* parent = nullptr);
    void setImageAsset(const PhotoLibrary::Asset& asset);
    ImageView* videoImageView() const { return pictureView_; }
    QLabel* videoName() const { return nameLabel_; }
    QLabel* videoSize() const { return sizeLabel_; }
    QLabel* videoDate() const { return dateLabel_; }

private:
    QString shownPath_;
};
