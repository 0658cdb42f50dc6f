#pragma once
#include <QtGlobal>

// Told which balance row of the wallet's header was tapped.
class BillButtonDelegate {
public:
    virtual ~BillButtonDelegate() = default;
    // `tag`: 1001 the frozen row, 1002 the under-review row.
    virtual void billButtonClick(qint64 tag) = 0;
};
