#pragma once
#include <QPointer>

#include "cases/BussinessDetailModel.h"
#include "platform/TableCell.h"
#include "platform/TappableRangeLabel.h"

class OrderDetailCellDelegate;
class QLabel;
class QPushButton;

// One titled text row of a task's description: icon, title, a line, and the text with its
// web links coloured and tappable (a tap posts "LinkAccess"). Blanks are taken out of the
// text first. An undo button, hidden or shown by the table, reports to the delegate.
class OrderDetailCell : public TableCell {
    Q_OBJECT
public:
    explicit OrderDetailCell(CellStyle style = StyleDefault,
                             const QString& reuseIdentifier = QStringLiteral("OrderDetailCell"),
                             QWidget* parent = nullptr);

    // The row's height for a model at a width.
    static int heightForModel(const BussinessDetailModel& model, int width);

    const BussinessDetailModel& dataModel() const { return dataModel_; }
    void setDataModel(const BussinessDetailModel& model);
    void setDelegate(OrderDetailCellDelegate* delegate) { delegate_ = delegate; }

    QLabel* itemIcon() const { return itemIcon_; }
    QLabel* itemTitleLabel() const { return itemTitleLabel_; }
    TappableRangeLabel* itemDetailLabel() const { return itemDetailLabel_; }
    QPushButton* undoButton() const { return undoButton_; }

    void layoutSubviews() override;

private:
    void urlValidation(const QString& text);
    void undoClick();

    BussinessDetailModel dataModel_;
    OrderDetailCellDelegate* delegate_ = nullptr;
    QLabel* itemIcon_;
    QLabel* itemTitleLabel_;
    TappableRangeLabel* itemDetailLabel_;
    QWidget* sepView_;
    QWidget* midSepLine_;
    QPushButton* undoButton_;
};
