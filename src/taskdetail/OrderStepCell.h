#pragma once
#include <QJsonArray>
#include <QList>

#include "cases/BussinessDetailModel.h"
#include "platform/TableCell.h"

class OrderStepCellDelegate;
class QLabel;
class StepDetailCell;

// The steps row of a task's description: icon, title, a line, the steps one under the
// other (StepDetailCell) and a grey band. Each model set rebuilds the steps, fixes the
// row's height (the steps' height + 69) and reports it to the delegate.
class OrderStepCell : public TableCell {
    Q_OBJECT
public:
    explicit OrderStepCell(CellStyle style = StyleDefault,
                           const QString& reuseIdentifier = QStringLiteral("OrderStepCell"),
                           QWidget* parent = nullptr);

    void setDelegate(OrderStepCellDelegate* delegate) { delegate_ = delegate; }
    const BussinessDetailModel& detailModel() const { return detailModel_; }
    void setDetailModel(const BussinessDetailModel& model);

    QJsonArray stepsArray() const { return stepsArray_; }
    QList<StepDetailCell*> stepCells() const { return steps_; }
    QWidget* contentTableView() const { return contentTableView_; }
    // The steps' height and the row's.
    int stepsHeight() const;
    int rowHeight() const { return stepsHeight() + 69; }

    void layoutSubviews() override;

private:
    void layoutSteps();
    void report();

    BussinessDetailModel detailModel_;
    QString jsonStr_;
    QJsonArray stepsArray_;
    OrderStepCellDelegate* delegate_ = nullptr;
    QLabel* iconView_;
    QLabel* itemTitle_;
    QWidget* midStepView_;
    QWidget* contentTableView_;
    QWidget* bottomStepView_;
    QList<StepDetailCell*> steps_;
};
