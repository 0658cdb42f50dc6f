#pragma once

// Told by a description row when its undo button is tapped.
class OrderDetailCellDelegate {
public:
    virtual ~OrderDetailCellDelegate() = default;
    virtual void needToUndoTheOrder() = 0;
};
