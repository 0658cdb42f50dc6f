#pragma once
#include "platform/CollectionCell.h"

class QLabel;

// A category of the market's grid: its picture, a square of 40 points on a 375-point
// screen, and its name under it.
class JobCollectionViewCell final : public CollectionCell {
    Q_OBJECT
public:
    explicit JobCollectionViewCell(const QString& reuseIdentifier = QString(),
                                   QWidget* parent = nullptr);

    QLabel* imageView() const { return imageView_; }
    QLabel* skuTitle() const { return skuTitle_; }
    // The picture's height and width.
    qreal heightContrait() const { return heightContrait_; }
    qreal widthConstraint() const { return widthConstraint_; }

    void layoutSubviews() override;

private:
    void awakeFromNib();

    QLabel* imageView_;
    QLabel* skuTitle_;
    qreal heightContrait_ = 40;
    qreal widthConstraint_ = 40;
};
