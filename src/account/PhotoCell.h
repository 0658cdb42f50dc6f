#pragma once
#include <QJsonObject>
#include <QPointer>
#include <array>

#include "platform/TableCell.h"

class PhotoCellDelegate;
class QLabel;
class QPushButton;

// The store-photo row: the caption "门店照片" and three square slots ("1" to "3" of the slots'
// JSON object). An empty slot shows "UploadPhotos"; a filled one loads its address and shows
// a delete mark. Taps go to the delegate.
class PhotoCell : public TableCell {
    Q_OBJECT
public:
    // The row's height.
    static constexpr int kHeight = 120;
    static constexpr int kImageTag = 3330;
    static constexpr int kClearTag = 3340;

    explicit PhotoCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                       QWidget* parent = nullptr);

    void setDelegate(PhotoCellDelegate* delegate) { delegate_ = delegate; }
    // Copies the slots and redraws the three of them.
    void setImageDic(const QJsonObject& imageDic);
    QJsonObject imageDic() const { return imageDic_; }

    QLabel* nameLabel() const { return nameLabel_; }
    // Slot 1 to 3.
    QLabel* imageView(int index) const { return imageViews_.at(index - 1); }
    QPushButton* clearButton(int index) const { return clearButtons_.at(index - 1); }

private:
    void initUI();
    void imgClick(int index);
    void clearButtonClick(int index);

    QJsonObject imageDic_;
    PhotoCellDelegate* delegate_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    std::array<QLabel*, 3> imageViews_{};
    std::array<QPushButton*, 3> clearButtons_{};
};
