#pragma once
#include "kits/PhotoLibrary.h"
#include "platform/TableCell.h"

class ImageView;
class QLabel;

// A video row of the video picker: thumbnail, name, size, date and the picked mark.
class KFVideoTableCell : public TableCell {
    Q_OBJECT
public:
    explicit KFVideoTableCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = {},
                              QWidget* parent = nullptr);
    void setImageAsset(const PhotoLibrary::Asset& asset);
    ImageView* videoImageView() const { return videoImageView_; }
    QLabel* videoName() const { return videoName_; }
    QLabel* videoSize() const { return videoSize_; }
    QLabel* videoDate() const { return videoDate_; }
    ImageView* pickedItemImageView() const { return pickedItemImageView_; }

private:
    ImageView* videoImageView_;
    QLabel* videoName_;
    QLabel* videoSize_;
    QLabel* videoDate_;
    ImageView* pickedItemImageView_;
    QString shownPath_;
};
