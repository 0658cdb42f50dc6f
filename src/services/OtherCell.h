#pragma once
#include "platform/TableCell.h"

// A row with a 30 x 30 icon, its text after it and a detail text on the right, placed and
// sized the same way at every layout whatever was set before.
class OtherCell : public TableCell {
    Q_OBJECT
public:
    explicit OtherCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                       QWidget* parent = nullptr);

    void layoutSubviews() override;
};
