#pragma once
#include <QString>

#include "platform/Label.h"
#include "platform/TableCell.h"

class QPushButton;

// The row a category's task list shows while it has no task: a picture, a centred
// message under it and a recommend button that stays hidden. The message label shows rich
// text (centred, lines 8 points apart); a caller that puts outside text into it escapes it.
class EmptySkuCell final : public TableCell {
    Q_OBJECT
public:
    explicit EmptySkuCell(CellStyle style = StyleDefault,
                          const QString& reuseIdentifier = QStringLiteral("EmptySkuCell"),
                          QWidget* parent = nullptr);

    QLabel* topImageView() const { return topImageView_; }
    QLabel* messageLabel() const { return messageLabel_; }
    QPushButton* recommendBtn() const { return recommendBtn_; }
    // The picture's vertical place, width and height, and the button's width and height.
    qreal imageY() const { return imageY_; }
    qreal imageW() const { return imageW_; }
    qreal imageH() const { return imageH_; }
    qreal recomBtnW() const { return recomBtnW_; }
    qreal recomBtnH() const { return recomBtnH_; }

    void layoutSubviews() override;

private:
    void buildViews();
    void awakeFromNib();

    QLabel* topImageView_ = nullptr;
    Label* messageLabel_ = nullptr;
    QPushButton* recommendBtn_ = nullptr;
    qreal imageY_ = 0;
    qreal imageW_ = 90;
    qreal imageH_ = 90;
    qreal recomBtnW_ = 125;
    qreal recomBtnH_ = 40;
};
