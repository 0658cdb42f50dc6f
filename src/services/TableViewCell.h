#pragma once
#include "platform/TableCell.h"

class QLabel;

// A row of a choice list: a check image on the left ("evaluation_selected" for a chosen
// row, "evaluation_unselected" for the others) and the row's text after it.
class TableViewCell : public TableCell {
    Q_OBJECT
public:
    explicit TableViewCell(CellStyle style = StyleDefault,
                           const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QLabel* selectBt() const { return selectBt_; }
    QLabel* lab() const { return lab_; }

private:
    void initView();
    QLabel* selectBt_ = nullptr;
    QLabel* lab_ = nullptr;
};
