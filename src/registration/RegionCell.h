#pragma once
#include <QLabel>
#include <QPointer>

#include "platform/TableCell.h"

// The row of a city list: the name at the left, the tick at the right and a thin grey
// line along the bottom that keeps its colour while the row is highlighted.
class RegionCell : public TableCell {
    Q_OBJECT
public:
    explicit RegionCell(CellStyle style = StyleDefault,
                        const QString& reuseIdentifier = QStringLiteral("RegionCell"),
                        QWidget* parent = nullptr);

    QWidget* grayLine() const { return grayLine_; }
    QLabel* regionLabel() const { return regionLabel_; }
    QLabel* selectImage() const { return selectImage_; }
    // Shows the "selected" or the "unselected" tick.
    void setTicked(bool ticked);
    bool isTicked() const { return ticked_; }

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;

private:
    QPointer<QWidget> grayLine_;
    QPointer<QLabel> regionLabel_;
    QPointer<QLabel> selectImage_;
    bool ticked_ = false;
};
